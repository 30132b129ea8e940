/*
 * Fits level-1 readings to code order, then checks the cells. AssignLevel1 gives each level-1 code
 * a weight per syllable rank and runs a dynamic programme over the codes in order. It then traces
 * the best non-decreasing sequence of ranks back into cells. CheckLevel1Order reads cells for
 * out-of-order codes as well, so their readings must already be set.
 */
#include "tools/cell_table/Level1Fit.h"

#include "codepage/Cp936Characters.h"
#include "pinyin/ReadingOrder.h"
#include "pinyin/SyllableTable.h"
#include "tools/cell_table/GbkZones.h"
#include "tools/common/Diagnostics.h"

#include <algorithm>
#include <array>

namespace qorvane {

void AssignLevel1(std::vector<int>& cells,
                  const std::map<unsigned, Override>& overrides,
                  const std::vector<char32_t>& chars, const Unihan& unihan,
                  Level1Stats& stats) {
  std::vector<int> ranked; // usable syllables in reading order
  for (int n = 1; n <= kSyllableCount; ++n)
    if (IsUsable(n))
      ranked.push_back(n);
  // Sorting by reading-order key makes a smaller rank an earlier reading, so "never falls back"
  // becomes "ranks never decrease".
  std::sort(ranked.begin(), ranked.end(), [](int a, int b) {
    return ReadingOrderKey(SyllableText(a)) < ReadingOrderKey(SyllableText(b));
  });
  std::array<int, kSyllableCount + 1> rankOf{};
  for (std::size_t i = 0; i < ranked.size(); ++i)
    rankOf[ranked[i]] = int(i);
  const int rankCount = int(ranked.size());

  struct Step {
    unsigned code;
    std::vector<long> weight; // by rank; -1 where no candidate
  };
  std::vector<Step> steps;
  for (unsigned code : Level1Codes()) {
    const auto o = overrides.find(code);
    // Codes out of order or pinned to no reading take no step, so they neither constrain nor get
    // constrained by their neighbours.
    if (o != overrides.end() && (o->second.outOfOrder || !o->second.syllable))
      continue;
    const auto found = unihan.readings.find(chars[CellOf(code)]);
    const Readings* r =
        found == unihan.readings.end() ? nullptr : &found->second;
    Step step{code, std::vector<long>(rankCount, -1)};
    if (o != overrides.end()) {
      // A pinned code has its pinned rank as its only candidate.
      step.weight[rankOf[o->second.syllable]] = 0;
    } else if (r) {
      const int first = FirstMandarin(r);
      for (const auto* field :
           {&r->mandarin, &r->hanyuPinyin, &r->xhc1983, &r->tghz2013})
        for (const std::string& text : *field)
          if (int n = SyllableNumber(text)) {
            long& w = step.weight[rankOf[n]];
            if (w < 0)
              w = n == first ? 1L << 20 : 0;
          }
      // Each of kMandarin, kXHC1983 and kTGHZ2013 that lists a candidate adds 1, so a first
      // kMandarin reading listed by all three weighs 1048579; kHanyuPinyin only adds candidates.
      for (const auto* field : {&r->mandarin, &r->xhc1983, &r->tghz2013})
        for (int rank = 0; rank < rankCount; ++rank)
          if (step.weight[rank] >= 0 &&
              std::any_of(field->begin(), field->end(),
                          [&](const std::string& t) {
                            return SyllableNumber(t) == ranked[rank];
                          }))
            step.weight[rank] += 1;
    }
    if (std::none_of(step.weight.begin(), step.weight.end(),
                     [](long w) { return w >= 0; })) {
      Fail(Hex(code), Utf8FromCodePoint(chars[CellOf(code)]) +
                          " has no reading to place in level 1 (" +
                          Describe(r) + ")");
      // Returning here leaves every level-1 cell as it was.
      return;
    }
    steps.push_back(std::move(step));
  }

  // best[j][rank]: the highest total of steps 0..j with step j at a rank no
  // higher than rank; from[j][rank]: the rank step j takes for that total.
  const std::size_t count = steps.size();
  std::vector<std::vector<long>> best(count, std::vector<long>(rankCount));
  std::vector<std::vector<int>> from(count, std::vector<int>(rankCount));
  for (std::size_t j = 0; j < count; ++j) {
    long running = -1;
    int at = -1;
    for (int rank = 0; rank < rankCount; ++rank) {
      const long w = steps[j].weight[rank];
      // Reading best[j-1] at the same rank lets neighbours share a reading: two codes read "a"
      // both take rank 0.
      const long before = j == 0 ? 0 : best[j - 1][rank];
      // before < 0 means earlier steps cannot all fit at or below this rank, so the rank is closed
      // to step j.
      if (w >= 0 && before >= 0 && w + before > running) {
        running = w + before;
        at = rank;
      }
      best[j][rank] = running;
      from[j][rank] = at;
    }
    // running is the best over all ranks at the last one, so a negative value there means no
    // sequence works.
    if (running < 0) {
      Fail(Hex(steps[j].code),
           Utf8FromCodePoint(chars[CellOf(steps[j].code)]) +
               ": no reading keeps level 1 in reading order here");
      return;
    }
  }
  // best[count-1][rankCount-1] is the overall optimum, so the trace starts at the top rank and
  // each from entry bounds the rank of the step before.
  int rank = rankCount - 1;
  for (std::size_t j = count; j-- > 0;) {
    rank = from[j][rank];
    const unsigned code = steps[j].code;
    cells[CellOf(code)] = ranked[rank];
    const auto found = unihan.readings.find(chars[CellOf(code)]);
    const int first =
        found == unihan.readings.end() ? 0 : FirstMandarin(&found->second);
    // Codes with an override are left out of the count, as their reading was chosen by hand.
    if (ranked[rank] != first && !overrides.count(code)) {
      ++stats.notFirstMandarin;
      stats.examples.push_back(
          Hex(code) + " " + Utf8FromCodePoint(chars[CellOf(code)]) + " " +
          std::string(SyllableText(ranked[rank])) + " (kMandarin " +
          (first ? std::string(SyllableText(first)) : std::string("-")) + ")");
    }
  }
  // The trace runs from the last code back, so reversing puts the examples in code order.
  std::reverse(stats.examples.begin(), stats.examples.end());
}

void CheckLevel1Order(const std::vector<int>& cells,
                      const std::map<unsigned, Override>& overrides) {
  std::vector<unsigned> inOrder, outOfOrder;
  for (unsigned code : Level1Codes()) {
    // Codes with no reading, such as those pinned to none, are skipped by both checks.
    if (cells[CellOf(code)] == 0)
      continue;
    const auto o = overrides.find(code);
    (o != overrides.end() && o->second.outOfOrder ? outOfOrder : inOrder)
        .push_back(code);
  }
  auto key = [&](unsigned code) {
    return ReadingOrderKey(SyllableText(cells[CellOf(code)]));
  };
  for (std::size_t i = 1; i < inOrder.size(); ++i)
    if (key(inOrder[i]) < key(inOrder[i - 1]))
      Fail(Hex(inOrder[i]), "level 1 falls out of reading order");
  for (unsigned code : outOfOrder) {
    // The neighbours of code among the in-order codes bound where its reading would have to fall
    // to fit.
    const auto next = std::lower_bound(inOrder.begin(), inOrder.end(), code);
    const bool fits =
        (next == inOrder.begin() || key(*(next - 1)) <= key(code)) &&
        (next == inOrder.end() || key(code) <= key(*next));
    // A code listed out of order whose reading sits between its neighbours' is reported, as its
    // listing would be needless.
    if (fits)
      Fail(Hex(code), "listed out of order but its reading fits its place");
  }
  if (outOfOrder.size() != 44)
    Fail("level 1", std::to_string(outOfOrder.size()) +
                        " characters out of order, not 44");
  for (unsigned code : {kFo, kGei})
    if (cells[CellOf(code)] != 0)
      Fail(Hex(code), "must have no reading");
}

} // namespace qorvane
