/*
 * Defines the numbered syllable table out of line. Each entry is built from a string literal by
 * the compile-time helper S, so the whole array is fixed before any code runs: constinit rejects
 * any dynamic initialisation. S turns a literal into a Syllable whose length is the literal's
 * letter count and whose unused slots are zero. Entry 394 comes from an empty literal, so its
 * length is zero.
 */
#include "SyllableTable.h"

namespace qorvane {
namespace {

// Six character slots and no terminator, so the literal is copied by hand.
template <std::size_t N> consteval Syllable S(const char (&text)[N]) {
  // N counts the literal's terminating zero, so N - 1 is the letter count. A seven-letter literal
  // has N = 8 and stops the build here instead of writing past the six slots.
  static_assert(N - 1 <= 6, "a syllable has at most six letters");
  // The empty braces zero every text slot, so the bytes past length are zero in every entry and
  // two equal literals give byte-identical Syllables. The cast to uint8_t loses nothing, because
  // the assertion keeps N - 1 at six or less.
  Syllable syllable{static_cast<std::uint8_t>(N - 1), {}};
  // Copies the letters and stops before the terminator. For "shuang", N = 7 and i runs from 0 to
  // 5, filling all six slots with no zero after them. For the empty literal, N = 1 and the body
  // never runs.
  for (std::size_t i = 0; i + 1 < N; ++i)
    syllable.text[i] = text[i];
  // S is consteval, so it runs only during compilation; an entry that failed the assertion stops
  // the build instead of producing a short or cut syllable at run time.
  return syllable;
}

} // namespace

// Entries 1 to 393 run alphabetically, but for fou, ji, qiao and yao, which
// stand where they were once added; 394 is empty; 395 to 405 were appended.
constinit const std::array<Syllable, kSyllableCount> SyllableTable = {{
    // 1-10
    S("a"), S("ai"), S("an"), S("ang"), S("ao"), S("ba"), S("bai"), S("ban"), S("bang"), S("bao"),
    // 11-20
    S("bei"), S("ben"), S("beng"), S("bi"), S("bian"), S("biao"), S("bie"), S("bin"), S("bing"), S("bo"),
    // 21-30
    S("bu"), S("ca"), S("cai"), S("can"), S("cang"), S("cao"), S("ce"), S("ceng"), S("cha"), S("chai"),
    // 31-40
    S("chan"), S("chang"), S("chao"), S("che"), S("chen"), S("cheng"), S("chi"), S("chong"), S("chou"), S("chu"),
    // 41-50
    S("chuai"), S("chuan"), S("chuang"), S("chui"), S("chun"), S("chuo"), S("ci"), S("cong"), S("cou"), S("cu"),
    // 51-60
    S("cuan"), S("cui"), S("cun"), S("cuo"), S("da"), S("dai"), S("dan"), S("dang"), S("dao"), S("de"),
    // 61-70
    S("deng"), S("di"), S("dian"), S("diao"), S("die"), S("ding"), S("diu"), S("dong"), S("dou"), S("du"),
    // 71-80
    S("duan"), S("dui"), S("dun"), S("duo"), S("e"), S("en"), S("er"), S("fa"), S("fan"), S("fang"),
    // 81-90
    S("fei"), S("fen"), S("feng"), S("fu"), S("fou"), S("ga"), S("gai"), S("gan"), S("gang"), S("gao"),
    // 91-100
    S("ge"), S("ji"), S("gen"), S("geng"), S("gong"), S("gou"), S("gu"), S("gua"), S("guai"), S("guan"),
    // 101-110
    S("guang"), S("gui"), S("gun"), S("guo"), S("ha"), S("hai"), S("han"), S("hang"), S("hao"), S("he"),
    // 111-120
    S("hei"), S("hen"), S("heng"), S("hong"), S("hou"), S("hu"), S("hua"), S("huai"), S("huan"), S("huang"),
    // 121-130
    S("hui"), S("hun"), S("huo"), S("jia"), S("jian"), S("jiang"), S("qiao"), S("jiao"), S("jie"), S("jin"),
    // 131-140
    S("jing"), S("jiong"), S("jiu"), S("ju"), S("juan"), S("jue"), S("jun"), S("ka"), S("kai"), S("kan"),
    // 141-150
    S("kang"), S("kao"), S("ke"), S("ken"), S("keng"), S("kong"), S("kou"), S("ku"), S("kua"), S("kuai"),
    // 151-160
    S("kuan"), S("kuang"), S("kui"), S("kun"), S("kuo"), S("la"), S("lai"), S("lan"), S("lang"), S("lao"),
    // 161-170
    S("le"), S("lei"), S("leng"), S("li"), S("lia"), S("lian"), S("liang"), S("liao"), S("lie"), S("lin"),
    // 171-180
    S("ling"), S("liu"), S("long"), S("lou"), S("lu"), S("luan"), S("lue"), S("lun"), S("luo"), S("ma"),
    // 181-190
    S("mai"), S("man"), S("mang"), S("mao"), S("me"), S("mei"), S("men"), S("meng"), S("mi"), S("mian"),
    // 191-200
    S("miao"), S("mie"), S("min"), S("ming"), S("miu"), S("mo"), S("mou"), S("mu"), S("na"), S("nai"),
    // 201-210
    S("nan"), S("nang"), S("nao"), S("ne"), S("nei"), S("nen"), S("neng"), S("ni"), S("nian"), S("niang"),
    // 211-220
    S("niao"), S("nie"), S("nin"), S("ning"), S("niu"), S("nong"), S("nu"), S("nuan"), S("nue"), S("yao"),
    // 221-230
    S("nuo"), S("o"), S("ou"), S("pa"), S("pai"), S("pan"), S("pang"), S("pao"), S("pei"), S("pen"),
    // 231-240
    S("peng"), S("pi"), S("pian"), S("piao"), S("pie"), S("pin"), S("ping"), S("po"), S("pou"), S("pu"),
    // 241-250
    S("qi"), S("qia"), S("qian"), S("qiang"), S("qie"), S("qin"), S("qing"), S("qiong"), S("qiu"), S("qu"),
    // 251-260
    S("quan"), S("que"), S("qun"), S("ran"), S("rang"), S("rao"), S("re"), S("ren"), S("reng"), S("ri"),
    // 261-270
    S("rong"), S("rou"), S("ru"), S("ruan"), S("rui"), S("run"), S("ruo"), S("sa"), S("sai"), S("san"),
    // 271-280
    S("sang"), S("sao"), S("se"), S("sen"), S("seng"), S("sha"), S("shai"), S("shan"), S("shang"), S("shao"),
    // 281-290
    S("she"), S("shen"), S("sheng"), S("shi"), S("shou"), S("shu"), S("shua"), S("shuai"), S("shuan"), S("shuang"),
    // 291-300
    S("shui"), S("shun"), S("shuo"), S("si"), S("song"), S("sou"), S("su"), S("suan"), S("sui"), S("sun"),
    // 301-310
    S("suo"), S("ta"), S("tai"), S("tan"), S("tang"), S("tao"), S("te"), S("teng"), S("ti"), S("tian"),
    // 311-320
    S("tiao"), S("tie"), S("ting"), S("tong"), S("tou"), S("tu"), S("tuan"), S("tui"), S("tun"), S("tuo"),
    // 321-330
    S("wa"), S("wai"), S("wan"), S("wang"), S("wei"), S("wen"), S("weng"), S("wo"), S("wu"), S("xi"),
    // 331-340
    S("xia"), S("xian"), S("xiang"), S("xiao"), S("xie"), S("xin"), S("xing"), S("xiong"), S("xiu"), S("xu"),
    // 341-350
    S("xuan"), S("xue"), S("xun"), S("ya"), S("yan"), S("yang"), S("ye"), S("yi"), S("yin"), S("ying"),
    // 351-360
    S("yo"), S("yong"), S("you"), S("yu"), S("yuan"), S("yue"), S("yun"), S("za"), S("zai"), S("zan"),
    // 361-370
    S("zang"), S("zao"), S("ze"), S("zei"), S("zen"), S("zeng"), S("zha"), S("zhai"), S("zhan"), S("zhang"),
    // 371-380
    S("zhao"), S("zhe"), S("zhen"), S("zheng"), S("zhi"), S("zhong"), S("zhou"), S("zhu"), S("zhua"), S("zhuai"),
    // 381-390
    S("zhuan"), S("zhuang"), S("zhui"), S("zhun"), S("zhuo"), S("zi"), S("zong"), S("zou"), S("zu"), S("zuan"),
    // 391-400
    S("zui"), S("zun"), S("zuo"), S(""), S("ei"), S("m"), S("n"), S("dia"), S("cen"), S("nou"),
    // 401-405
    S("jv"), S("qv"), S("xv"), S("lv"), S("nv"),
}};

} // namespace qorvane
