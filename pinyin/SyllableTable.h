/*
 * Holds the numbered toneless syllables as a compile-time array of fixed-size Syllable records,
 * with a lookup that starts at one. Each record keeps up to six letters without a terminator, plus
 * a length byte, and View turns it into a string_view over those letters. The detail helper S
 * builds records from string literals during constant evaluation, so the table can be read in
 * constant expressions. SyllableText maps number n to index n - 1 and returns a view into the
 * static table.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qorvane {

/// A toneless Mandarin syllable in lower-case ASCII, ü written as v or u.
struct Syllable {
  // The number of letters in use, from 0 to 6. Only the first length slots of text belong to the
  // syllable, and 0 marks the empty entry.
  std::uint8_t length;
  // Six slots fit the longest entries, such as "chuang", "shuang" and "zhuang". Because no zero
  // follows a six-letter entry, text is not a C string; read it only through length or View.
  char text[6];

  // Builds the view from length instead of searching for a zero, which is what makes the
  // unterminated storage usable. The view borrows text, so it is valid only while this Syllable
  // lives; for entries of SyllableTable, that is the whole program.
  constexpr std::string_view View() const { return {text, length}; }
};

// Sizes SyllableTable and bounds the loops over it. The brace list must supply exactly this many
// entries: std::array zero-fills a missing tail into extra empty syllables, and a list that is too
// long does not compile.
inline constexpr int kSyllableCount = 405;

namespace detail {

// Six character slots and no terminator, so the literal is copied by hand.
template <std::size_t N> consteval Syllable S(const char (&text)[N]) {
  // Rejects at compile time any literal with more letters than Syllable::text holds. N includes
  // the terminator, so "zhuang" (N = 7) passes and a seven-letter literal (N = 8) fails.
  static_assert(N - 1 <= 6, "a syllable has at most six letters");
  // Value-initialises text so every slot past the letters is zero, which keeps equal literals
  // byte-identical. The length cast is lossless, because the assertion caps N - 1 at six.
  Syllable syllable{static_cast<std::uint8_t>(N - 1), {}};
  // Copies N - 1 letters and never the terminator. S("") has N = 1, skips the loop and gives the
  // length-zero record used for entry 394.
  for (std::size_t i = 0; i + 1 < N; ++i)
    syllable.text[i] = text[i];
  // Returned by value into the table's brace list; since S is consteval, every call is finished
  // during compilation.
  return syllable;
}

} // namespace detail

/// The syllables, numbered from 1: entry n is SyllableTable[n - 1]. The
/// numbering is fixed, since the cell table refers to syllables by number.
/// A constant in the header, so that the tables derived from it are built
/// at compile time.
// Entries 1 to 393 run alphabetically, but for fou, ji, qiao and yao, which
// stand where they were once added; 394 is empty; 395 to 405 were appended.
inline constexpr std::array<Syllable, kSyllableCount> SyllableTable = {{
    // 1-10
    detail::S("a"), detail::S("ai"), detail::S("an"), detail::S("ang"), detail::S("ao"), detail::S("ba"), detail::S("bai"), detail::S("ban"), detail::S("bang"), detail::S("bao"),
    // 11-20
    detail::S("bei"), detail::S("ben"), detail::S("beng"), detail::S("bi"), detail::S("bian"), detail::S("biao"), detail::S("bie"), detail::S("bin"), detail::S("bing"), detail::S("bo"),
    // 21-30
    detail::S("bu"), detail::S("ca"), detail::S("cai"), detail::S("can"), detail::S("cang"), detail::S("cao"), detail::S("ce"), detail::S("ceng"), detail::S("cha"), detail::S("chai"),
    // 31-40
    detail::S("chan"), detail::S("chang"), detail::S("chao"), detail::S("che"), detail::S("chen"), detail::S("cheng"), detail::S("chi"), detail::S("chong"), detail::S("chou"), detail::S("chu"),
    // 41-50
    detail::S("chuai"), detail::S("chuan"), detail::S("chuang"), detail::S("chui"), detail::S("chun"), detail::S("chuo"), detail::S("ci"), detail::S("cong"), detail::S("cou"), detail::S("cu"),
    // 51-60
    detail::S("cuan"), detail::S("cui"), detail::S("cun"), detail::S("cuo"), detail::S("da"), detail::S("dai"), detail::S("dan"), detail::S("dang"), detail::S("dao"), detail::S("de"),
    // 61-70
    detail::S("deng"), detail::S("di"), detail::S("dian"), detail::S("diao"), detail::S("die"), detail::S("ding"), detail::S("diu"), detail::S("dong"), detail::S("dou"), detail::S("du"),
    // 71-80
    detail::S("duan"), detail::S("dui"), detail::S("dun"), detail::S("duo"), detail::S("e"), detail::S("en"), detail::S("er"), detail::S("fa"), detail::S("fan"), detail::S("fang"),
    // 81-90
    detail::S("fei"), detail::S("fen"), detail::S("feng"), detail::S("fu"), detail::S("fou"), detail::S("ga"), detail::S("gai"), detail::S("gan"), detail::S("gang"), detail::S("gao"),
    // 91-100
    detail::S("ge"), detail::S("ji"), detail::S("gen"), detail::S("geng"), detail::S("gong"), detail::S("gou"), detail::S("gu"), detail::S("gua"), detail::S("guai"), detail::S("guan"),
    // 101-110
    detail::S("guang"), detail::S("gui"), detail::S("gun"), detail::S("guo"), detail::S("ha"), detail::S("hai"), detail::S("han"), detail::S("hang"), detail::S("hao"), detail::S("he"),
    // 111-120
    detail::S("hei"), detail::S("hen"), detail::S("heng"), detail::S("hong"), detail::S("hou"), detail::S("hu"), detail::S("hua"), detail::S("huai"), detail::S("huan"), detail::S("huang"),
    // 121-130
    detail::S("hui"), detail::S("hun"), detail::S("huo"), detail::S("jia"), detail::S("jian"), detail::S("jiang"), detail::S("qiao"), detail::S("jiao"), detail::S("jie"), detail::S("jin"),
    // 131-140
    detail::S("jing"), detail::S("jiong"), detail::S("jiu"), detail::S("ju"), detail::S("juan"), detail::S("jue"), detail::S("jun"), detail::S("ka"), detail::S("kai"), detail::S("kan"),
    // 141-150
    detail::S("kang"), detail::S("kao"), detail::S("ke"), detail::S("ken"), detail::S("keng"), detail::S("kong"), detail::S("kou"), detail::S("ku"), detail::S("kua"), detail::S("kuai"),
    // 151-160
    detail::S("kuan"), detail::S("kuang"), detail::S("kui"), detail::S("kun"), detail::S("kuo"), detail::S("la"), detail::S("lai"), detail::S("lan"), detail::S("lang"), detail::S("lao"),
    // 161-170
    detail::S("le"), detail::S("lei"), detail::S("leng"), detail::S("li"), detail::S("lia"), detail::S("lian"), detail::S("liang"), detail::S("liao"), detail::S("lie"), detail::S("lin"),
    // 171-180
    detail::S("ling"), detail::S("liu"), detail::S("long"), detail::S("lou"), detail::S("lu"), detail::S("luan"), detail::S("lue"), detail::S("lun"), detail::S("luo"), detail::S("ma"),
    // 181-190
    detail::S("mai"), detail::S("man"), detail::S("mang"), detail::S("mao"), detail::S("me"), detail::S("mei"), detail::S("men"), detail::S("meng"), detail::S("mi"), detail::S("mian"),
    // 191-200
    detail::S("miao"), detail::S("mie"), detail::S("min"), detail::S("ming"), detail::S("miu"), detail::S("mo"), detail::S("mou"), detail::S("mu"), detail::S("na"), detail::S("nai"),
    // 201-210
    detail::S("nan"), detail::S("nang"), detail::S("nao"), detail::S("ne"), detail::S("nei"), detail::S("nen"), detail::S("neng"), detail::S("ni"), detail::S("nian"), detail::S("niang"),
    // 211-220
    detail::S("niao"), detail::S("nie"), detail::S("nin"), detail::S("ning"), detail::S("niu"), detail::S("nong"), detail::S("nu"), detail::S("nuan"), detail::S("nue"), detail::S("yao"),
    // 221-230
    detail::S("nuo"), detail::S("o"), detail::S("ou"), detail::S("pa"), detail::S("pai"), detail::S("pan"), detail::S("pang"), detail::S("pao"), detail::S("pei"), detail::S("pen"),
    // 231-240
    detail::S("peng"), detail::S("pi"), detail::S("pian"), detail::S("piao"), detail::S("pie"), detail::S("pin"), detail::S("ping"), detail::S("po"), detail::S("pou"), detail::S("pu"),
    // 241-250
    detail::S("qi"), detail::S("qia"), detail::S("qian"), detail::S("qiang"), detail::S("qie"), detail::S("qin"), detail::S("qing"), detail::S("qiong"), detail::S("qiu"), detail::S("qu"),
    // 251-260
    detail::S("quan"), detail::S("que"), detail::S("qun"), detail::S("ran"), detail::S("rang"), detail::S("rao"), detail::S("re"), detail::S("ren"), detail::S("reng"), detail::S("ri"),
    // 261-270
    detail::S("rong"), detail::S("rou"), detail::S("ru"), detail::S("ruan"), detail::S("rui"), detail::S("run"), detail::S("ruo"), detail::S("sa"), detail::S("sai"), detail::S("san"),
    // 271-280
    detail::S("sang"), detail::S("sao"), detail::S("se"), detail::S("sen"), detail::S("seng"), detail::S("sha"), detail::S("shai"), detail::S("shan"), detail::S("shang"), detail::S("shao"),
    // 281-290
    detail::S("she"), detail::S("shen"), detail::S("sheng"), detail::S("shi"), detail::S("shou"), detail::S("shu"), detail::S("shua"), detail::S("shuai"), detail::S("shuan"), detail::S("shuang"),
    // 291-300
    detail::S("shui"), detail::S("shun"), detail::S("shuo"), detail::S("si"), detail::S("song"), detail::S("sou"), detail::S("su"), detail::S("suan"), detail::S("sui"), detail::S("sun"),
    // 301-310
    detail::S("suo"), detail::S("ta"), detail::S("tai"), detail::S("tan"), detail::S("tang"), detail::S("tao"), detail::S("te"), detail::S("teng"), detail::S("ti"), detail::S("tian"),
    // 311-320
    detail::S("tiao"), detail::S("tie"), detail::S("ting"), detail::S("tong"), detail::S("tou"), detail::S("tu"), detail::S("tuan"), detail::S("tui"), detail::S("tun"), detail::S("tuo"),
    // 321-330
    detail::S("wa"), detail::S("wai"), detail::S("wan"), detail::S("wang"), detail::S("wei"), detail::S("wen"), detail::S("weng"), detail::S("wo"), detail::S("wu"), detail::S("xi"),
    // 331-340
    detail::S("xia"), detail::S("xian"), detail::S("xiang"), detail::S("xiao"), detail::S("xie"), detail::S("xin"), detail::S("xing"), detail::S("xiong"), detail::S("xiu"), detail::S("xu"),
    // 341-350
    detail::S("xuan"), detail::S("xue"), detail::S("xun"), detail::S("ya"), detail::S("yan"), detail::S("yang"), detail::S("ye"), detail::S("yi"), detail::S("yin"), detail::S("ying"),
    // 351-360
    detail::S("yo"), detail::S("yong"), detail::S("you"), detail::S("yu"), detail::S("yuan"), detail::S("yue"), detail::S("yun"), detail::S("za"), detail::S("zai"), detail::S("zan"),
    // 361-370
    detail::S("zang"), detail::S("zao"), detail::S("ze"), detail::S("zei"), detail::S("zen"), detail::S("zeng"), detail::S("zha"), detail::S("zhai"), detail::S("zhan"), detail::S("zhang"),
    // 371-380
    detail::S("zhao"), detail::S("zhe"), detail::S("zhen"), detail::S("zheng"), detail::S("zhi"), detail::S("zhong"), detail::S("zhou"), detail::S("zhu"), detail::S("zhua"), detail::S("zhuai"),
    // 381-390
    detail::S("zhuan"), detail::S("zhuang"), detail::S("zhui"), detail::S("zhun"), detail::S("zhuo"), detail::S("zi"), detail::S("zong"), detail::S("zou"), detail::S("zu"), detail::S("zuan"),
    // 391-400
    detail::S("zui"), detail::S("zun"), detail::S("zuo"), detail::S(""), detail::S("ei"), detail::S("m"), detail::S("n"), detail::S("dia"), detail::S("cen"), detail::S("nou"),
    // 401-405
    detail::S("jv"), detail::S("qv"), detail::S("xv"), detail::S("lv"), detail::S("nv"),
}};

/// The text of syllable number n, 1 <= n <= 405 (394 is the empty entry).
constexpr std::string_view SyllableText(unsigned n) {
  // Numbers start at 1, so the index is n - 1: SyllableText(1) reads index 0, "a", and
  // SyllableText(405) reads index 404, "nv". std::array's operator[] does no range check, so
  // callers must keep n within 1 to 405. Entry 394 gives an empty view. The view points into the
  // static table, so it stays valid after the call.
  return SyllableTable[n - 1].View();
}

} // namespace qorvane
