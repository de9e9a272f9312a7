// tjtool repair-counters NAME|URI: sets every examination number counter of
// data/NAME.db (or the server's database of the URI) that is below the highest number issued under it (or holds
// no number at all) to that number, so the next registration gets a number
// of its own. Registrations of running workstations wait for it.
#include "Command.h"

#include "registration/ExamNumber.h"

namespace {

int run(const QStringList& args)
{
    if (args.size() != 1)
        return tjtool::usageError(QStringLiteral("repair-counters"));
    auto c = tjtool::openAnyDatabase(args[0]);
    const std::vector<tj::registration::CounterState> changed = tj::registration::RepairCounters(*c);
    if (changed.empty()) {
        tjtool::out(QStringLiteral("所有体检号计数器都不低于已发出的号码，无需修复。"));
        return 0;
    }
    for (const tj::registration::CounterState& s : changed) {
        const QString before = !s.exists ? QStringLiteral("（没有计数器）")
                               : s.readable ? QString::number(s.stored)
                                            : QStringLiteral("“%1”").arg(s.storedText);
        tjtool::out(QStringLiteral("%1：%2 → %3").arg(s.name(), before).arg(s.repairedValue()));
    }
    tjtool::out(QStringLiteral("已修复 %1 个计数器。").arg(changed.size()));
    return 0;
}

}  // namespace

TJTOOL_COMMAND("repair-counters", QStringLiteral("repair-counters NAME|URI"),
               QStringLiteral("set every number counter of data/NAME.db (or the URI's database) to at least the highest number issued under it"), run);
