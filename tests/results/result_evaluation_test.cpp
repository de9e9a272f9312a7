// Judging typed results against normal results and limits, and the
// fixed-point numbers the comparison rests on.
#include "results/ResultEvaluation.h"

#include <gtest/gtest.h>

using namespace tj::results;

namespace {

// what labels the case in the trace; valid is false when the typed text is refused, and abnormal
// and tip are the verdict expected for a valid text.
struct EvalCase {
    const char* what;
    ResultReference ref;
    const char* typed;
    bool valid;
    bool abnormal;
    const char* tip;
};

// Field order as the cases use it: normal result, lower limit, upper limit, lower tip, upper tip;
// here limits 3.5 to 5.5 with no normal result.
const ResultReference Numeric{"", "3.5", "5.5", "偏低", "偏高"};

// Both limits are inclusive and the comparison stays exact past four decimals, so 3.49999 is low
// and 5.500000 is not high. A bound is judged only if all its values lie beyond a limit: <3.5 is
// low, but <=3.5 may equal 3.5 and is not; ≥5.6 is high, >=5.5 is not.
const EvalCase Cases[] = {
    {"below the lower limit", Numeric, "3.49", true, true, "偏低"},
    {"four decimals equal to the lower limit", Numeric, "3.5000", true, false, ""},
    {"equal to the upper limit", Numeric, "5.5", true, false, ""},
    {"above the upper limit", Numeric, "5.51", true, true, "偏高"},
    {"inside, blanks around", Numeric, " 4.2 ", true, false, ""},
    {"full-width digits from an input method", Numeric, "３．４", true, true, "偏低"},
    {"below by less than a ten-thousandth", Numeric, "3.49999", true, true, "偏低"},
    {"above by less than a ten-thousandth", Numeric, "5.50001", true, true, "偏高"},
    {"trailing zeros equal to the upper limit", Numeric, "5.500000", true, false, ""},
    {"negative just below zero", {"", "0", "", "偏低", ""}, "-0.00001", true, true, "偏低"},
    {"letters against a numeric lower limit", Numeric, "abc", false, false, ""},
    {"letters against a numeric upper limit only", {"", "", "10", "", "偏高"}, "阴性", false, false, ""},
    {"negative against zero", {"", "0", "", "偏低", ""}, "-0.5", true, true, "偏低"},
    {"word normal result differs", {"阴性", "", "", "", ""}, "阳性", true, true, ""},
    {"word normal result matches", {"阴性", "", "", "", ""}, "阴性", true, false, ""},
    {"normal result compared case-sensitively", {"Normal", "", "", "", ""}, "normal", true, true, ""},
    {"differs from normal yet inside the limits stays abnormal", {"正常", "3.5", "5.5", "偏低", "偏高"}, "4", true, true, ""},
    {"word upper limit matches", {"阴性", "", "阳性", "", "阳性"}, "阳性", true, true, "阳性"},
    {"upper tip replaces the lower tip", {"", "弱", "弱", "偏弱", "偏强"}, "弱", true, true, "偏强"},
    {"word limit does not match", {"", "", "阳性", "", "阳性"}, "弱阳性", true, false, ""},
    // Bounds as analysers send values out of their measuring range: judged
    // only when every value they allow is on one side of the limit.
    {"below a bound under the lower limit", Numeric, "<0.5", true, true, "偏低"},
    {"below the lower limit itself", Numeric, "<3.5", true, true, "偏低"},
    {"at most the lower limit", Numeric, "<=3.5", true, false, ""},
    {"below a bound inside the limits", Numeric, "<5", true, false, ""},
    {"above a bound over the upper limit", Numeric, ">100", true, true, "偏高"},
    {"above the upper limit itself", Numeric, "> 5.5", true, true, "偏高"},
    {"at least the upper limit", Numeric, ">=5.5", true, false, ""},
    {"at least more than the upper limit", Numeric, "≥5.6", true, true, "偏高"},
    {"full-width sign", Numeric, "＜0.5", true, true, "偏低"},
    {"a sign without a number", Numeric, "<", false, false, ""},
};

}  // namespace

TEST(EvaluateResult, TableOfCases)
{
    for (const EvalCase& c : Cases) {
        SCOPED_TRACE(c.what);
        // A word equal to the upper limit takes the upper tip even when the lower limit holds the
        // same word. A result differing from a word normal result is abnormal with an empty tip,
        // even inside numeric limits.
        const ResultEvaluation e = EvaluateResult(QString::fromUtf8(c.typed), c.ref);
        EXPECT_EQ(e.valid, c.valid);
        EXPECT_EQ(e.abnormal, c.abnormal);
        EXPECT_EQ(e.tip, QString::fromUtf8(c.tip));
    }
    // The whole message text is compared, so any change to what the user sees fails here.
    EXPECT_EQ(NotANumberMessage, QStringLiteral("请输入正确的数值！"));
}
