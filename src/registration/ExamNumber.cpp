#include "registration/ExamNumber.h"

#include "platform/db/SqlText.h"
#include "schema/Names.h"

#include <QHash>
#include <limits>
#include <optional>

namespace tj::registration {

using db::SqlText;

const QString IndividualCounterKey = schema::ParamIndividualCounter;

namespace {

// A counter's stored text as a sequence number: decimal digits (blanks
// around allowed), not negative, within int.
std::optional<int> counterValue(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

// The counter's value as stored: NULL of a unit counter counts as 0; the
// individual counter holds decimal text.
struct Stored {
    bool exists = false;
    QString text;
    std::optional<int> value;
};

Stored readStored(db::Connection& c, int unitId)
{
    Stored s;
    if (unitId <= 0) {
        const db::ResultSet rs = c.query(QStringLiteral("select * from tjian_csszhi where jian='散检最大体检号' "));
        if (rs.isEmpty()) {
            s.value = 0;
            return s;
        }
        s.exists = true;
        s.text = rs.value(0, QStringLiteral("zhi")).toString();
        s.value = counterValue(s.text);
        return s;
    }
    const db::ResultSet rs = c.query(SqlText::format("select maxtjhao from tjian_dwei where id=%d ", unitId));
    if (rs.isEmpty()) {
        s.value = 0;
        return s;
    }
    s.exists = true;
    const db::Value v = rs.rows[0][0];
    s.text = v.toString();
    s.value = v.isNull() ? std::optional<int>(0) : counterValue(s.text);
    return s;
}

QString repairAdvice()
{
    return QStringLiteral("请系统管理员运行“tjtool repair-counters 数据库名”修复体检号计数器后再登记。");
}

QString unitCounterName(int unitId, const QString& unitName)
{
    return unitName.isEmpty() ? SqlText::format("单位（编号 %d）", unitId)
                              : SqlText::format("单位“%s”（编号 %d）", unitName, unitId);
}

// Sequence numbers of the issued examination numbers, highest per unit id.
QHash<int, int> highestPerUnit(db::Connection& c)
{
    QHash<int, int> highest;
    const db::ResultSet rs = c.query(QStringLiteral("select tjhao from tjian_sfei_main"));
    for (const auto& row : rs.rows) {
        const QString number = row[0].toString().trimmed();
        const int dash = int(number.indexOf(QLatin1Char('-'), 1));
        if (dash < 0)
            continue;
        bool okUnit = false, okSequence = false;
        const int unit = number.left(dash).toInt(&okUnit);
        const int sequence = number.mid(dash + 1).toInt(&okSequence);
        if (!okUnit || !okSequence || sequence <= 0)
            continue;  // not a number this program issued
        const int u = unit <= 0 ? 0 : unit;
        if (sequence > highest.value(u, 0))
            highest[u] = sequence;
    }
    return highest;
}

}  // namespace

QString ExamNumber::text() const
{
    return SqlText::format("%d-%d", unitId, sequence);
}

void ExamNumberCounter::ensureRow()
{
    if (!isIndividual())
        return;
    if (c_.exists(QStringLiteral("select * from tjian_csszhi where jian='散检最大体检号' ")))
        return;
    // The unique index on the key leaves one row when two workstations
    // create it at once: the one that loses finds the other's row.
    try {
        c_.execute(QStringLiteral("insert into tjian_csszhi(jian, zhi) select '散检最大体检号', '0' "
                                  "where not exists (select * from tjian_csszhi where jian='散检最大体检号')"));
    } catch (const db::SqlError& e) {
        if (e.kind() != db::SqlError::Kind::Constraint)
            throw;
    }
}

// The lock and the unit counter's write need no answer: a server connection
// sends them with the next statement (the read, the commit), so the counter
// row stays locked for as few round trips as the registration needs.
void ExamNumberCounter::lock()
{
    if (isIndividual())
        c_.executeDeferred(QStringLiteral("update tjian_csszhi set zhi=zhi where jian='散检最大体检号' "));
    else
        c_.executeDeferred(SqlText::format("update tjian_dwei set maxtjhao=maxtjhao where id=%d ", unitId_));
}

int ExamNumberCounter::read()
{
    const Stored s = readStored(c_, unitId_);
    if (s.value)
        return *s.value;
    const QString name = isIndividual() ? IndividualCounterKey : unitCounterName(unitId_, QString());
    throw CounterError(SqlText::format("%s的体检号计数器的值“%s”不是有效的号码，不能发号。", name, s.text) + repairAdvice());
}

void ExamNumberCounter::write(int lastIssued)
{
    if (isIndividual()) {
        const QString value = QString::number(lastIssued);
        if (c_.execute(SqlText::format("update tjian_csszhi set zhi='%s' where jian='散检最大体检号' ", value)) == 0)
            c_.execute(SqlText::format("insert into tjian_csszhi(jian, zhi) values('%s', '%s')", IndividualCounterKey,
                                       value));
    } else {
        c_.executeDeferred(SqlText::format("update tjian_dwei set maxtjhao=%d where id=%d ", lastIssued, unitId_));
    }
}

ExamNumber AllocateExamNumber(db::Connection& c, int unitId)
{
    ExamNumberCounter counter(c, unitId);
    counter.ensureRow();
    return ExamNumber{unitId, counter.read() + 1};
}

QString CounterState::name() const
{
    return unitId <= 0 ? IndividualCounterKey : unitCounterName(unitId, unitName);
}

std::vector<CounterState> ReadCounters(db::Connection& c)
{
    QHash<int, int> highest = highestPerUnit(c);
    std::vector<CounterState> out;
    {
        CounterState s;
        const Stored stored = readStored(c, 0);
        s.exists = stored.exists;
        s.readable = stored.value.has_value();
        s.storedText = stored.text;
        s.stored = stored.value.value_or(0);
        s.highestIssued = highest.take(0);
        out.push_back(s);
    }
    const db::ResultSet units = c.query(QStringLiteral("select id, mcheng, maxtjhao from tjian_dwei order by id"));
    for (const auto& row : units.rows) {
        CounterState s;
        s.unitId = int(row[0].toInteger());
        s.unitName = row[1].toString().trimmed();
        s.storedText = row[2].toString();
        const std::optional<int> v = row[2].isNull() ? std::optional<int>(0) : counterValue(s.storedText);
        s.readable = v.has_value();
        s.stored = v.value_or(0);
        s.highestIssued = highest.take(s.unitId);
        out.push_back(s);
    }
    // Numbers of units deleted since: no counter is left to repair.
    for (auto it = highest.cbegin(); it != highest.cend(); ++it) {
        CounterState s;
        s.unitId = it.key();
        s.exists = false;
        s.highestIssued = it.value();
        out.push_back(s);
    }
    return out;
}

int HighestIssued(db::Connection& c, int unitId)
{
    return highestPerUnit(c).value(unitId <= 0 ? 0 : unitId, 0);
}

std::vector<CounterState> RepairCounters(db::Connection& c)
{
    db::Transaction t(c);
    // Registrations wait while the counters are repaired (the same lock
    // they take on their counter).
    c.execute(QStringLiteral("update tjian_csszhi set zhi=zhi where jian='散检最大体检号' "));
    std::vector<CounterState> changed;
    for (const CounterState& s : ReadCounters(c)) {
        if (!s.exists && s.unitId > 0)
            continue;  // the unit is gone
        if (!s.needsRepair())
            continue;
        ExamNumberCounter(c, s.unitId).write(s.repairedValue());
        changed.push_back(s);
    }
    t.commit();
    return changed;
}

QString NumberTakenMessage(db::Connection& c, const ExamNumber& number)
{
    const int highest = HighestIssued(c, number.unitId);
    QString name = IndividualCounterKey;
    if (number.unitId > 0) {
        const db::Value unitName = c.scalar(SqlText::format("select mcheng from tjian_dwei where id=%d ", number.unitId));
        name = unitCounterName(number.unitId, unitName.toString().trimmed());
    }
    return SqlText::format("体检号 %s 已经存在：%s的体检号计数器（%d）低于已发出的最大号码（%d），本次登记没有保存。",
                           number.text(), name, number.sequence - 1, highest)
        + repairAdvice();
}

}  // namespace tj::registration
