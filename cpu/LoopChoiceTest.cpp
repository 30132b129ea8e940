#include "cpu/LoopChoice.h"

#include "codepage/Utf8Paths.h"
#include "pinyin/CodeLoops.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qorvane {
namespace {

void SetScalar(const char* value) {
#ifdef _WIN32
  // An empty value removes the variable, which reads the same.
  _putenv_s("QORVANE_SCALAR", value != nullptr ? value : "");
#else
  if (value != nullptr)
    setenv("QORVANE_SCALAR", value, 1);
  else
    unsetenv("QORVANE_SCALAR");
#endif
}

// Sets QORVANE_SCALAR for the scope and puts it back after.
class ScalarVariable {
public:
  explicit ScalarVariable(const char* value) {
    if (const char* old = std::getenv("QORVANE_SCALAR"))
      old_ = old;
    SetScalar(value);
  }
  ~ScalarVariable() { SetScalar(old_ ? old_->c_str() : nullptr); }

private:
  std::optional<std::string> old_;
};

TEST(LoopChoiceTest, ScalarForcedByAnyValueButEmptyOrZero) {
  const struct {
    const char* value;
    bool forced;
  } cases[] = {
      {nullptr, false}, {"", false}, {"0", false},  {"1", true},
      {"yes", true},    {"00", true}, {" 0", true}, {"false", true},
  };
  for (const auto& c : cases) {
    ScalarVariable variable(c.value);
    EXPECT_EQ(ScalarLoopsForced(), c.forced)
        << "QORVANE_SCALAR=" << (c.value ? c.value : "(unset)");
  }
}

TEST(LoopChoiceTest, WiderSetsNeedTheNarrowerOnes) {
  EXPECT_TRUE(CpuRuns(InstructionSet::kScalar));
  if (CpuRuns(InstructionSet::kAvx512)) {
    EXPECT_TRUE(CpuRuns(InstructionSet::kAvx2));
  }
  EXPECT_TRUE(CpuRuns(WidestInstructionSet()));
  EXPECT_TRUE(CpuRuns(DefaultInstructionSet()));
}

// Both loop families take the one choice: the code page's block loops run
// exactly when the coders' do, and neither when QORVANE_SCALAR was set as
// the library first asked (the sanitized suite runs once with it set).
TEST(LoopChoiceTest, BothFamiliesTakeTheSameChoice) {
  const InstructionSet set = DefaultInstructionSet();
  EXPECT_EQ(DefaultBoundaryPath() == BoundaryPath::kBlocks,
            set != InstructionSet::kScalar);
  EXPECT_EQ(DefaultCodePath(), set == InstructionSet::kAvx512 ? CodePath::kWideBlocks
                               : set == InstructionSet::kAvx2 ? CodePath::kBlocks
                                                              : CodePath::kScalar);
  EXPECT_EQ(BoundaryBlocksSupported(), BlockPathSupported());
  if (ScalarLoopsForced()) {
    EXPECT_EQ(set, InstructionSet::kScalar);
  } else {
    EXPECT_EQ(set, WidestInstructionSet());
  }
}

} // namespace
} // namespace qorvane
