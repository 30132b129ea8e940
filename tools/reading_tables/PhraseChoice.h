#pragma once

// Which phrases the phrase table keeps, and with which reading: the rules
// that decide a phrase that rime reads in several ways.

#include "tools/reading_tables/ReadingCandidates.h"
#include "tools/reading_tables/WordList.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qorvane {

/// The rules, in the order they are tried.
enum class PhraseRule {
  kListed,       // tools/reading_tables/lists/phrase_overrides.txt or tools/reading_tables/lists/place_names.txt
  kPlaceForm,    // a listed place name and 市, 县, 区, 镇 or 乡
  kPlainCommon,  // pinyin_simp weighs the characters' own reading far most
  kSecondWord,   // pinyin_simp reads the word, and none of luna_pinyin's ways
  kNotStandard,  // luna_pinyin's readings are none the dictionaries'
  kOneReading,   // luna_pinyin gives one reading
  kRimeWeight,   // luna_pinyin weighs its readings
  kSecondSource, // pinyin_simp weighs one of them well above the others
  kFallback,     // none of these: the characters' reading, else luna's first
  kSecondOnly,   // a word of pinyin_simp alone, which it reads clearly
};
inline constexpr int kPhraseRules = 10;
const char* PhraseRuleName(PhraseRule rule);

struct PhraseChoice {
  /// The phrases kept, by GBK bytes, with their readings.
  std::map<std::string, std::vector<int>> kept;
  /// The words that their characters read as they are, inside which a
  /// phrase kept could start and read them otherwise: the coder does not
  /// take a phrase that starts inside one of them where the text holds it.
  std::map<std::string, std::vector<int>> guards;
  std::size_t phrases = 0; // GBK phrases of rime considered
  /// How many phrases each rule decided, by PhraseRule.
  int decided[kPhraseRules] = {};
  /// How many phrases that their characters read are kept all the same,
  /// since a guard inside them would read them otherwise (通信行业: 信行
  /// guards its 行 against 行业).
  int keptFromGuards = 0;
  /// The phrases with several readings that the fallback decided, GBK.
  std::vector<std::string> undecided;
};

/// The phrases of rime, of pinyin_simp (second) and of the hand-kept lists
/// (listed, which win, and of which placeNames are the place names) whose
/// reading the characters' readings (by cell, charReading) and the shorter
/// phrases kept do not give, and the guards against them. modern holds the
/// modern dictionaries' readings of each cell (ReadingsByCell), which a
/// phrase in simplified form reads by. No guard is made against the phrases
/// of unguarded (GBK), the sequences whose neighbour decides a polyphone:
/// the words that they start inside are mostly what typing makes of them
/// (我得 wo de against 得走 dei zou).
PhraseChoice ChoosePhrases(const RimeTexts& rime, const RimeTexts& second,
                           const std::vector<ListedWord>& listed,
                           const std::vector<ListedWord>& placeNames,
                           const std::vector<int>& charReading,
                           const std::vector<std::vector<int>>& modern,
                           const std::set<std::string>& unguarded = {});

} // namespace qorvane
