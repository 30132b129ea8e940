#pragma once

// How the coder's scan reads a text, as the generator models it to decide
// which phrases and guards the tables need: the phrases kept, longest first
// at each character, and the guards around them.

#include <map>
#include <string>
#include <vector>

namespace qorvane {

/// Phrases or guards by their GBK bytes, with their syllables.
using PhraseMap = std::map<std::string, std::vector<int>>;

/// The reading of gbk by the phrases kept, matched longest first, else by
/// the characters' readings (by cell, charReading): ScanReading without
/// guards.
std::vector<int> CodeWithKept(const std::string& gbk, const PhraseMap& kept,
                              const std::vector<int>& charReading);

/// The reading that the coder's scan gives gbk alone: at each character the
/// longest kept phrase, unless a guard that starts at one of the seven
/// characters before it, after the last phrase taken, runs on past it (the
/// earliest such guard): then the rest of the guard; else the character's
/// reading.
std::vector<int> ScanReading(const std::string& gbk, const PhraseMap& kept,
                             const PhraseMap& guards,
                             const std::vector<int>& charReading);

/// Whether a kept phrase could start inside gbk, read as syllables, and
/// either read its characters otherwise or run on past its end and read
/// the text after gbk otherwise than its characters (面的 mian di runs past
/// 下面 and reads the 的 of 下面的 di).
bool StartsInside(const std::string& gbk, const std::vector<int>& syllables,
                  const PhraseMap& kept, const std::vector<int>& charReading);

} // namespace qorvane
