/*
 * Imports laboratory result files and shows the log of results received (tjian_jyan_rzhi) with
 * what became of each. FormShow builds the LabInbox, watches its inbox folder and starts a
 * 15-second poll; each change in the folder restarts a 400 ms single-shot timer, so a burst of
 * writes leads to one autoImport. Chosen files, the inbox and the error folder are all run through
 * an InboxRunner on the shared connection and end in report, which counts results, may show a
 * message, searches again and refreshes the inbox line. Inbox is null until FormShow, and the
 * three import buttons do nothing while it is.
 */
#include "laboratory/TFJyJgDru.h"

#include "core/CentreParameters.h"
#include "core/ConnectionConfig.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/db/ChineseMessage.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorHandler.h"
#include "platform/ui/GridColumns.h"
#include "schema/Names.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tj::laboratory {

using core::TDM;
using db::SqlText;
using ui::ColumnDef;
using ui::Dialogs;

TFJyJgDru::TFJyJgDru(QWidget* parent) : reports::QueryWindow(QStringLiteral("检验结果导入"), parent)
{
    resize(1000, 680);
    addDateRange(QStringLiteral("导入日期："));
    ChkSbai = new QCheckBox(QStringLiteral("仅显示失败(&W)"), this);
    addFilter(QString(), ChkSbai);
    // When this box is ticked, Search refuses to run with an empty number rather than dropping the
    // filter.
    std::tie(ChkTjhao, EdtTjhao) = addCheckedTextFilter(QStringLiteral("体检号："), QStringLiteral("tjian_jyan_rzhi"),
                                                        QStringLiteral("tjhao"), {.width = 110, .enterSearches = true});
    // The files and the inbox: where it is, what waits in it, whether it is
    // imported as files arrive, and the buttons that import.
    auto* line = new QHBoxLayout;
    LblInbox = new QLabel(this);
    LblInbox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblInbox->setWordWrap(true);
    LblInbox->setMinimumWidth(200);
    ChkAuto = new QCheckBox(QStringLiteral("自动处理收件箱(&A)"), this);
    ChkAuto->setChecked(true);
    line->addWidget(LblInbox, 1);
    line->addWidget(ChkAuto);
    auto button = [&](const QString& caption, void (TFJyJgDru::*click)()) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        line->addWidget(b);
        return b;
    };
    BtnImport = button(QStringLiteral("导入文件(&I)"), &TFJyJgDru::BtnImportClick);
    BtnInbox = button(QStringLiteral("处理收件箱(&R)"), &TFJyJgDru::BtnInboxClick);
    BtnRerun = button(QStringLiteral("重新导入失败(&F)"), &TFJyJgDru::BtnRerunClick);
    BtnFolder = button(QStringLiteral("收件箱(&B)…"), &TFJyJgDru::BtnFolderClick);
    // Index 1 puts the inbox line second in the body's layout.
    body()->insertLayout(1, line);

    // What the laboratory looks at first (which visit, which item, which
    // value, what became of it) on the left; where it came from after it.
    ui::AddColumns(*Grid, {{"sjian", "时间", 135, ColumnDef::DateTime},
                           {"tjhao", "体检号", 70, ColumnDef::Numbered},
                           {"dma", "代码", 80},
                           {"xmmcheng", "体检项目", 100},
                           {"jguo", "结果", 70},
                           {"dwei", "单位", 60},
                           {"clqkuang", "处理结果", 230},
                           {"lyuan", "来源", 110},
                           {"bbhao", "标本号", 90},
                           {"ckfwei", "参考范围", 80},
                           {"yqbzhi", "仪器标志", 56, ColumnDef::Centred},
                           {"jgztai", "状态", 36, ColumnDef::Centred},
                           {"wjian", "文件", 220},
                           {"xxhao", "消息号", 140}});
    Grid->addSummary({0, ui::GridSummary::Kind::Count, QStringLiteral("共 %d 条")});
    // Results that could not be placed stand out.
    Grid->setHighlight([this](int row) {
        // The same status value that 仅显示失败 filters on in Search marks the row.
        return Qry.value(row, Qry.fieldIndex(QStringLiteral("clztai"))).toInteger() == schema::LabFailed;
    });

    // A directory change only restarts settle_, so autoImport runs once, 400 ms after the last
    // change: five changes 100 ms apart give one import about 400 ms after the fifth.
    settle_.setSingleShot(true);
    settle_.setInterval(400);
    connect(&settle_, &QTimer::timeout, this, [this] { ui::guarded([this] { autoImport(); }); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    // poll_ calls autoImport every 15 s whether or not the watcher reported anything.
    poll_.setInterval(15000);
    connect(&poll_, &QTimer::timeout, this, [this] { ui::guarded([this] { autoImport(); }); });
    // Ticking the box imports at once; unticking needs no action, because autoImport checks the
    // box each time.
    connect(ChkAuto, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            autoImport();
    });
}

TFJyJgDru::~TFJyJgDru() = default;

void TFJyJgDru::FormShow()
{
    db::Connection& c = TDM::instance().Connection();
    // The default base comes from the connection and the current database name; a failed prepare
    // only warns, and the inbox is still watched and polled.
    Inbox = std::make_unique<LabInbox>(
        LabInbox::DefaultBase(c, core::Session::current().CurrentDatabaseName));
    QString error;
    if (!Inbox->prepare(&error))
        Dialogs::instance().warning(error);
    watchInbox();
    poll_.start();
    // The log is searched before the first automatic import; if that import processes files,
    // report searches again.
    Search();
    if (ChkAuto->isChecked())
        autoImport();
    RefreshInboxLine();
    BtnImport->setFocus();
}

void TFJyJgDru::FormClose()
{
    poll_.stop();
    settle_.stop();
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
}

// Any watched directory is dropped first, so at most one inbox folder is watched, also after
// BtnFolderClick has switched folders.
void TFJyJgDru::watchInbox()
{
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    if (Inbox)
        watcher_.addPath(Inbox->folder(LabInbox::Folder::Inbox));
}

bool TFJyJgDru::Search()
{
    QString number;
    if (ChkTjhao->isChecked()) {
        number = EdtTjhao->text().trimmed();
        if (number.isEmpty()) {
            Dialogs::instance().warning(QStringLiteral("请输入体检号！"));
            EdtTjhao->setFocus();
            return false;
        }
    }
    // Each filter fragment ends in a space: with neither filter the text goes straight from the
    // date range to "order by"; with both it reads "and a.clztai=… and a.tjhao='…' order by".
    const QString failed = ChkSbai->isChecked() ? SqlText::format("and a.clztai=%d ", schema::LabFailed) : QString();
    const QString visit = number.isEmpty() ? QString() : SqlText::format("and a.tjhao='%s' ", number);
    // The left join keeps log rows whose xmid matches no item; their xmmcheng is then null.
    return openResult(SqlText::format("select a.*, b.mcheng as xmmcheng from tjian_jyan_rzhi a   left join tjian_xmu b "
                                      "on b.id=a.xmid where a.sjian between '%s' and '%s' %s%sorder by a.id desc",
                                      rangeStart(), rangeEnd(), failed, visit));
}

QString TFJyJgDru::PrintSubtitle() const
{
    return QStringLiteral("导入日期：%1 至 %2").arg(rangeStart(), rangeEnd());
}

void TFJyJgDru::RefreshInboxLine()
{
    if (!Inbox)
        return;
    // The counts are the files in the inbox and error folders at the moment of the call.
    LblInbox->setText(QStringLiteral("收件箱：%1　　待导入 %2 个文件，失败 %3 个文件")
                          .arg(QDir::toNativeSeparators(Inbox->base()))
                          .arg(Inbox->files(LabInbox::Folder::Inbox).size())
                          .arg(Inbox->files(LabInbox::Folder::Error).size()));
}

void TFJyJgDru::report(const std::vector<FileResult>& files, bool quiet)
{
    // A file counts as failed when its imported flag is false; result counts add up every message
    // of every file.
    int imported = 0, notImported = 0, failedFiles = 0;
    for (const FileResult& f : files) {
        failedFiles += f.imported ? 0 : 1;
        for (const MessageSummary& m : f.messages) {
            imported += m.imported();
            notImported += m.notImported();
        }
    }
    if (!quiet) {
        QString text = QStringLiteral("导入 %1 条，未导入 %2 条").arg(imported).arg(notImported);
        // With no files at all this text replaces the counts.
        if (files.empty())
            text = QStringLiteral("没有要导入的文件。");
        else if (failedFiles > 0)
            text += QStringLiteral("\r其中 %1 个文件有未能导入的结果，已放入错误文件夹；对照检验项目后可重新导入。").arg(failedFiles);
        Dialogs::instance().info(text);
    }
    // A quiet run that handled no files skips the query; the inbox line is refreshed in every
    // case.
    if (!files.empty() || !quiet)
        Search();
    RefreshInboxLine();
}

void TFJyJgDru::BtnImportClick()
{
    if (!Inbox)
        return;
    const QStringList paths = Dialogs::instance().openFiles(
        QStringLiteral("选择检验结果文件"), QString(),
        QStringLiteral("检验结果文件 (*.hl7 *.astm *.txt *.dat *.log *.msg);;所有文件 (*)"));
    if (paths.isEmpty())
        return;
    InboxRunner runner(TDM::instance().Connection(), *Inbox);
    report(runner.importFiles(paths), false);
}

void TFJyJgDru::BtnInboxClick()
{
    if (!Inbox)
        return;
    InboxRunner runner(TDM::instance().Connection(), *Inbox);
    report(runner.runInbox(), false);
}

void TFJyJgDru::BtnRerunClick()
{
    if (!Inbox)
        return;
    // With an empty error folder no runner is built; the user is only told.
    if (Inbox->files(LabInbox::Folder::Error).isEmpty()) {
        Dialogs::instance().info(QStringLiteral("没有导入失败的文件。"));
        return;
    }
    InboxRunner runner(TDM::instance().Connection(), *Inbox);
    report(runner.runFailed(), false);
}

void TFJyJgDru::autoImport()
{
    // running_ keeps a second automatic run from starting while one is still under way; a hidden
    // window or an unticked box also stops it.
    if (!Inbox || !ChkAuto->isChecked() || !isVisible() || running_)
        return;
    if (Inbox->files(LabInbox::Folder::Inbox).isEmpty()) {
        RefreshInboxLine();
        return;
    }
    running_ = true;
    // Done clears running_ in its destructor, so the flag is reset however the function leaves,
    // including by an exception from runInbox or report.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};
    InboxRunner runner(TDM::instance().Connection(), *Inbox);
    report(runner.runInbox(), true);
}

void TFJyJgDru::BtnFolderClick()
{
    const QString folder = Dialogs::instance().chooseFolder(QStringLiteral("选择检验收件箱文件夹"),
                                                            Inbox ? Inbox->base() : QString());
    if (folder.isEmpty())
        return;
    // The folder is stored as a centre parameter first, then the new inbox is built straight from
    // it; a failed prepare only warns, and the new folder is watched anyway.
    core::CentreParameters::write(TDM::instance().Connection(), schema::ParamLabInbox, folder);
    Inbox = std::make_unique<LabInbox>(folder);
    QString error;
    if (!Inbox->prepare(&error))
        Dialogs::instance().warning(error);
    watchInbox();
    RefreshInboxLine();
}

}  // namespace tj::laboratory
