/*
 * Shared parts of the visit windows. The free functions find a visit's person and normalise a
 * scanned number. VisitHeader shows and follows a person query and runs the search, and VisitBadge
 * shows the loaded number, an information line and the photo. VisitWindow wires both to its own
 * QryRyuan and QryDwei. A search runs from the number box through ScannedExamNumber and
 * OpenPersonOfVisit into QryRyuan; the header and photo then follow that query by its signals, and
 * the window's BBtnSearchClick decides what else loads.
 */
#include "results/VisitHeader.h"

#include "core/TDM.h"
#include "platform/db/Lookup.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/PhotoView.h"
#include "platform/ui/Validators.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tj::results {

void OpenPersonOfVisit(db::Query& person, const QString& tjhao)
{
    person.close();
    person.setSql(db::SqlText::format("select a.*, b.tjhao from tjian_ryuan a   inner join tjian_sfei_main b on "
                                      "b.ryid=a.id where b.zxbzhi=0 and b.tjhao='%s' ",
                                      tjhao));
    // The query comes out empty when no uncancelled visit has the number, which search tests with
    // isEmpty.
    person.open();
}

QString ScannedExamNumber(const QString& typed)
{
    // NFKC turns full-width digits and the full-width blank of a Chinese input method into their
    // ASCII forms before trimming, so the pattern below sees plain digits and a plain blank.
    const QString text = typed.normalized(QString::NormalizationForm_KC).trimmed();
    static const QRegularExpression code(QStringLiteral("^(\\d{5}) (\\d{5})$"));
    if (const auto m = code.match(text); m.hasMatch())
        return QStringLiteral("%1-%2").arg(m.captured(1).toInt()).arg(m.captured(2).toInt());
    return text;
}

namespace {

QLineEdit* readOnlyBox(int width)
{
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    // Without focus, Tab skips these display-only boxes.
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(width);
    return e;
}

}  // namespace

VisitHeader::VisitHeader(const QString& searchCaption, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* number = new QLabel(QStringLiteral("体检号："));
    EdtTjhao = new QLineEdit;
    ui::LimitLength(EdtTjhao, 50);
    EdtTjhao->setFixedWidth(130);
    number->setBuddy(EdtTjhao);
    BBtnSearch = new QPushButton(searchCaption);
    // Not auto-default, so Enter elsewhere does not press search. Enter in the number box is
    // handled by searchOnEnter.
    BBtnSearch->setAutoDefault(false);
    row->addWidget(number);
    row->addWidget(EdtTjhao);
    row->addWidget(BBtnSearch);

    auto* group = new QGroupBox(QStringLiteral("当前体检者基本信息"));
    auto* g = new QHBoxLayout(group);
    g->setContentsMargins(6, 2, 6, 2);
    EdtXming = readOnlyBox(90);
    EdtXbie = readOnlyBox(36);
    EdtNling = readOnlyBox(40);
    EdtDwei = readOnlyBox(200);
    EdtDah = readOnlyBox(70);
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"姓名", EdtXming}, {"性别", EdtXbie}, {"年龄", EdtNling}, {"所属单位", EdtDwei}, {"档案号", EdtDah}};
    // The unit's name takes the room the window has, down to a short name
    // on a 1024x768 screen.
    EdtDwei->setMinimumWidth(110);
    EdtDwei->setMaximumWidth(QWIDGETSIZE_MAX);
    for (const auto& [caption, box] : boxes) {
        g->addWidget(new QLabel(QString::fromUtf8(caption) + QStringLiteral("：")));
        // Only the unit box gets stretch factor 1, so it alone grows with the window.
        g->addWidget(box, box == EdtDwei ? 1 : 0);
    }
    row->addWidget(group, 1);
}

void VisitHeader::bind(db::Query& person, db::Query& units)
{
    // These are kept as QPointers: if a bound query is destroyed, refresh sees null and empties
    // every box.
    person_ = &person;
    units_ = &units;
    // The three signals cover a moved row, changed data, and opening or closing.
    connect(&person, &db::Query::currentChanged, this, &VisitHeader::refresh);
    connect(&person, &db::Query::dataChanged, this, &VisitHeader::refresh);
    connect(&person, &db::Query::stateChanged, this, &VisitHeader::refresh);
    refresh();
}

void VisitHeader::refresh()
{
    // Fields are shown only for an open, non-empty query positioned on a row. Otherwise every box
    // is emptied.
    const bool shown = person_ && person_->isOpen() && !person_->isEmpty() && person_->recNo() >= 0;
    auto field = [&](const char* name) {
        return shown ? person_->field(QString::fromLatin1(name)).asString() : QString();
    };
    EdtXming->setText(field("xming"));
    EdtXbie->setText(field("xbie"));
    EdtNling->setText(field("nling"));
    // The archive number shown is the person's id.
    EdtDah->setText(field("id"));
    QString unit;
    if (shown && units_ && units_->isOpen())
        unit = db::Lookup(*units_).name(person_->field(QStringLiteral("dwid")).value());
    EdtDwei->setText(unit);
}

void VisitHeader::searchOnEnter(QWidget* window)
{
    // Before the result grid's Enter, which acts from any control.
    ui::EnterRuns(window, EdtTjhao, [this] { BBtnSearch->click(); }, 100);
}

QString VisitHeader::search(db::Query& person, VisitBadge* badge, const std::function<void()>& notFound)
{
    // The number is normalised first, so an entry of blanks only counts as empty.
    const QString number = ScannedExamNumber(EdtTjhao->text());
    if (number.isEmpty()) {
        ui::Dialogs::instance().warning(QStringLiteral("请输入体检号！"));
        EdtTjhao->setFocus();
        return QString();
    }
    // The caller's query is replaced either way, so a failed search leaves no previous person in
    // it.
    OpenPersonOfVisit(person, number);
    if (person.isEmpty()) {
        badge->setNumber(QString());
        if (notFound)
            notFound();
        ui::Dialogs::instance().message(QStringLiteral("无此体检号！"));
        // Pressed with the button too, the next scan replaces the number.
        EdtTjhao->setFocus();
        EdtTjhao->selectAll();
        return QString();
    }
    // The badge shows the normalised number, for example 12-345 for a scanned "00012 00345", not
    // the raw typed text.
    badge->setNumber(number);
    return number;
}

VisitWindow::VisitWindow(const QString& title, const QString& searchCaption, bool withInfo, QWidget* parent)
    : ui::WorkingWindow(parent), QryDwei(core::TDM::instance().Connection()), QryRyuan(core::TDM::instance().Connection())
{
    setWindowTitle(title);
    QryDwei.setSql(QStringLiteral("select * from tjian_dwei order by id"));
    openOnShow({&QryDwei});
    closeOnClose({&QryRyuan});
    Header = new VisitHeader(searchCaption, this);
    Header->bind(QryRyuan, QryDwei);
    Header->searchOnEnter(this);
    // The search button, and through searchOnEnter the Enter key, reach the subclass's
    // BBtnSearchClick.
    connect(Header->BBtnSearch, &QPushButton::clicked, this, [this] { BBtnSearchClick(); });
    Badge = new VisitBadge(withInfo, this);
    // The photo follows the zpian field of the person query's current row.
    Badge->zpian->bind(QryRyuan, QStringLiteral("zpian"));
}

void VisitWindow::ClearVisitShown()
{
    // Closing the person query empties the header through its stateChanged binding.
    QryRyuan.close();
    Badge->setNumber(QString());
    Header->EdtTjhao->clear();
    Header->EdtTjhao->setFocus();
}

void FillList(QComboBox* box, const db::Query& list, const QString& display, qint64 current)
{
    box->clear();
    if (!list.isOpen())
        return;
    // Field positions are looked up once. Each row then adds its display text, with its id as the
    // item's data.
    const int key = list.fieldIndex(QStringLiteral("id")), name = list.fieldIndex(display);
    for (int r = 0; r < list.recordCount(); ++r)
        box->addItem(list.value(r, name).toString(), list.value(r, key).toInteger());
    // findData gives -1 when no item carries current, and index -1 leaves the box with no
    // selection.
    box->setCurrentIndex(box->findData(current));
}

void SpaceClicks(ui::DataGrid* grid, const std::function<void(int row)>& click)
{
    // The assignment replaces any earlier key hook of the grid. The hook returns true, meaning
    // handled, only for Space and lets other keys through.
    grid->keyHook = [grid, click](QKeyEvent* key) {
        if (key->key() != Qt::Key_Space)
            return false;
        // The current row may be -1 when no row is chosen. The person grid's handler rejects that.
        click(grid->currentRow());
        return true;
    };
}

VisitBadge::VisitBadge(bool withInfo, QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("体检号"));
    lbTjhao = new QLabel;
    QFont big = lbTjhao->font();
    big.setPointSize(20);
    big.setBold(true);
    lbTjhao->setFont(big);
    QPalette red = lbTjhao->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbTjhao->setPalette(red);
    lbTjhao->setMinimumHeight(36);
    top->addWidget(caption);
    top->addWidget(lbTjhao, 1);
    v->addLayout(top);
    // Without the info line, lbInfo stays null; setInfo and clearInfo check for that.
    if (withInfo) {
        lbInfo = new QLabel;
        lbInfo->setWordWrap(true);
        lbInfo->setMinimumHeight(34);
        v->addWidget(lbInfo);
    }
    zpian = new ui::PhotoView(QStringLiteral("照片"));
    zpian->setFixedSize(120, 150);
    v->addWidget(zpian, 0, Qt::AlignHCenter);
}

void VisitBadge::setNumber(const QString& tjhao)
{
    lbTjhao->setText(tjhao);
}

QString VisitBadge::number() const
{
    return lbTjhao->text();
}

void VisitBadge::setInfo(const QString& text, const QColor& colour)
{
    // Does nothing on a badge built without the info line.
    if (!lbInfo)
        return;
    QPalette p = lbInfo->palette();
    p.setColor(QPalette::WindowText, colour);
    lbInfo->setPalette(p);
    lbInfo->setText(text);
}

void VisitBadge::clearInfo()
{
    if (lbInfo)
        lbInfo->clear();
}

}  // namespace tj::results
