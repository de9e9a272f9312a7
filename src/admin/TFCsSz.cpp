/*
 * Edits three centre parameters in a one-page dialog: the centre's name, the moment the software
 * came into use, and the monthly cut-off day and time. The constructor only builds and wires the
 * widgets, so FormShow must run before they hold stored values. FormShow reads the values through
 * CentreParameters::read and fills the widgets. BBtnOkClick builds a CentreParameters from the
 * widgets, writes all three keys inside one transaction, applies them to the session, calls
 * parametersSaved when it is set, and accepts. Cancel rejects without writing anything.
 */
#include "admin/TFCsSz.h"

#include "core/CentreParameters.h"
#include "core/ServerClock.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/Validators.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace tj::admin {

using core::Session;
using core::TDM;
using db::SqlText;

namespace {
// Shared by both time edits and by the month-end text that BBtnOkClick writes, so seconds are
// always kept, as in "23:30:00".
const QString TimeFormat = QStringLiteral("hh:mm:ss");
}  // namespace

TFCsSz::TFCsSz(QWidget* parent) : ui::WorkingWindow(parent)
{
    setWindowTitle(QStringLiteral("参数设置"));
    ui::EnterMovesFocus::install(this);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("参数设置"));
    auto* pageLayout = new QVBoxLayout(page);

    auto* unit = new QGroupBox(QStringLiteral("体检单位设置"), page);
    auto* unitLayout = new QHBoxLayout(unit);
    unitLayout->addWidget(new QLabel(QStringLiteral("体检中心名称："), unit));
    EdtZxmcheng = new QLineEdit(unit);
    EdtZxmcheng->setMinimumWidth(260);
    // The name is stored as a parameter value: no longer than that column takes.
    ui::LimitToColumn(EdtZxmcheng, TDM::instance().Connection(), QStringLiteral("tjian_csszhi"), QStringLiteral("zhi"));
    unitLayout->addWidget(EdtZxmcheng);
    pageLayout->addWidget(unit);

    GrpQysz = new QGroupBox(QStringLiteral("软件启用设置"), page);
    auto* startLayout = new QHBoxLayout(GrpQysz);
    startLayout->addWidget(new QLabel(QStringLiteral("软件启用时间："), GrpQysz));
    DtpQyrq = new ui::DateEdit(GrpQysz);
    DtpQysj = new QTimeEdit(GrpQysz);
    DtpQysj->setDisplayFormat(TimeFormat);
    startLayout->addWidget(DtpQyrq);
    startLayout->addWidget(DtpQysj);
    startLayout->addStretch();
    pageLayout->addWidget(GrpQysz);

    auto* month = new QGroupBox(QStringLiteral("月结设置"), page);
    auto* monthLayout = new QHBoxLayout(month);
    monthLayout->addWidget(new QLabel(QStringLiteral("月结时间：每月"), month));
    CmbYjri = new QComboBox(month);
    // Index 0 stands for month end; days 1 to 28 follow, so from index 1 on the index equals the
    // day.
    CmbYjri->addItem(QStringLiteral("月底"));
    for (int d = 1; d <= 28; ++d)
        CmbYjri->addItem(QString::number(d));
    // Month end is the default until FormShow finds a stored setting.
    CmbYjri->setCurrentIndex(0);
    DtpYjsj = new QTimeEdit(month);
    DtpYjsj->setDisplayFormat(TimeFormat);
    monthLayout->addWidget(CmbYjri);
    monthLayout->addWidget(DtpYjsj);
    monthLayout->addStretch();
    pageLayout->addWidget(month);
    layout->addWidget(tabs);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BBtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    BBtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    buttons->addWidget(BBtnOk);
    buttons->addWidget(BBtnCancel);
    layout->addLayout(buttons);
    connect(BBtnOk, &QPushButton::clicked, this, &TFCsSz::BBtnOkClick);
    connect(BBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFCsSz::~TFCsSz() = default;

void TFCsSz::FormShow()
{
    db::Connection& c = TDM::instance().Connection();
    const auto p = core::CentreParameters::read(c);
    // Cleared first, so a missing name shows an empty box rather than the text from an earlier
    // show.
    EdtZxmcheng->clear();
    if (p.centreName)
        EdtZxmcheng->setText(*p.centreName);

    // The start moment can be set once; afterwards it is shown greyed.
    const bool startSet = p.startTimeText.has_value();
    GrpQysz->setEnabled(!startSet);
    // Falls back to the server's current date and time both when nothing is stored and when the
    // stored text does not parse as a date-time.
    QDateTime shown = startSet ? db::Value(*p.startTimeText).toDateTime() : QDateTime();
    if (!shown.isValid())
        shown = QDateTime(core::ServerToday(c).date(), core::ServerTimeOfDay(c));
    DtpQyrq->setDate(shown.date());
    DtpQysj->setTime(shown.time());
    // When the group is locked, both edits are painted with the button colour so they read as
    // fixed; otherwise they keep the normal field background.
    const QPalette::ColorRole role = startSet ? QPalette::Button : QPalette::Base;
    for (QWidget* w : {static_cast<QWidget*>(DtpQyrq), static_cast<QWidget*>(DtpQysj)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, palette().color(role));
        pal.setColor(QPalette::Disabled, QPalette::Base, palette().color(role));
        w->setPalette(pal);
    }

    if (p.monthEndSetting) {
        const QString& setting = *p.monthEndSetting;
        // The setting is "day time". For "15 23:30:00" the day is "15" and the time "23:30:00";
        // for a bare "月底" the whole text is the day and the time stays empty, so the time edit
        // keeps its value.
        const int blank = setting.indexOf(QLatin1Char(' '));
        const QString day = blank < 0 ? setting : setting.left(blank);
        const QString time = blank < 0 ? QString() : setting.mid(blank + 1).trimmed();
        // A day the list does not contain leaves the combo where it was.
        const int i = CmbYjri->findText(day);
        if (i >= 0)
            CmbYjri->setCurrentIndex(i);
        // "H:mm:ss" is tried first; "8:05" fails it and is parsed by "H:mm".
        QTime t = QTime::fromString(time, QStringLiteral("H:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(time, QStringLiteral("H:mm"));
        if (t.isValid())
            DtpYjsj->setTime(t);
    }
    EdtZxmcheng->setFocus();
}

void TFCsSz::BBtnOkClick()
{
    using core::CentreParameters;
    CentreParameters p;
    p.centreName = EdtZxmcheng->text();
    QDateTime start(DtpQyrq->date(), DtpQysj->time());
    // Drops milliseconds, so the stored text and softwareStartTime agree to the second:
    // 10:15:30.250 becomes 10:15:30.000.
    start = start.addMSecs(-start.time().msec());
    p.startTimeText = start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    p.softwareStartTime = start;
    // Produces, for example, "月底 23:59:00" or "15 08:00:00", the same form FormShow splits at the
    // first blank.
    p.monthEndSetting = QStringLiteral("%1 %2").arg(CmbYjri->currentText(), DtpYjsj->time().toString(TimeFormat));

    // The three values are saved together or not at all.
    db::Connection& c = TDM::instance().Connection();
    db::Transaction t(c);
    CentreParameters::write(c, CentreParameters::CentreNameKey, *p.centreName);
    // The locked start group still holds the moment FormShow showed, so a save rewrites the stored
    // moment as it was read, to the second.
    CentreParameters::write(c, CentreParameters::StartTimeKey, *p.startTimeText);
    CentreParameters::write(c, CentreParameters::MonthEndKey, *p.monthEndSetting);
    t.commit();
    // Runs only after the commit, so the session never takes values that were not saved.
    p.applyToSession();

    // The callback is optional; an empty std::function is skipped.
    if (parametersSaved)
        parametersSaved();
    ui::Dialogs::instance().info(QStringLiteral("系统参数设置保存成功！"));
    accept();
}

}  // namespace tj::admin
