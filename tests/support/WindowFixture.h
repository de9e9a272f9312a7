// A workstation for window tests: a fresh database, the data module connected
// to it, scripted message boxes, and helpers that act on controls as a clerk
// would (typing, choosing from a list, entering a box, double-clicking).
#pragma once

#include "core/ConnectionConfig.h"
#include "core/Session.h"
#include "core/TDM.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "reports/TPrintForm.h"
#include "support/DbFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tj::test {

// Answers the modal dialogs that code under test opens with exec() (an
// editor, a second window, a preview, the print window): each new modal
// dialog is handed to the next handler queued, on the dialog's own event
// loop. With closeOthers(), a dialog with no handler left is rejected, so
// that a test pressing every button waits for none; otherwise it is left
// alone.
//
//   modals.then([&](QDialog* d) { type(editor->EdtXming, "张三"); editor->BtnOkClick(); });
//   window->BBtnAddClick();            // opens the editor, which the handler fills and closes
class ModalDialogs {
public:
    using Handler = std::function<void(QDialog*)>;
    ModalDialogs()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    void then(Handler h) { handlers_.push_back(std::move(h)); }
    void closeOthers(bool on = true) { closeOthers_ = on; }
    // Modal dialogs seen so far (handled or rejected), by window title.
    const QStringList& seen() const { return seen_; }
    bool pending() const { return !handlers_.empty(); }
    // Drops the handlers no dialog came for.
    void forget() { handlers_.clear(); }

private:
    void poll()
    {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == current_ || !d->isVisible() || (handlers_.empty() && !closeOthers_))
            return;
        current_ = d;
        QObject::connect(d, &QDialog::finished, d, [this, d] {
            if (current_ == d)
                current_ = nullptr;
        }, Qt::SingleShotConnection);
        seen_ << d->windowTitle();
        if (handlers_.empty()) {
            d->reject();
            return;
        }
        Handler h = std::move(handlers_.front());
        handlers_.pop_front();
        h(d);
    }
    QTimer timer_;
    std::deque<Handler> handlers_;
    QPointer<QDialog> current_;
    QStringList seen_;
    bool closeOthers_ = false;
};

class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(bool withDemoData = false) : db(withDemoData)
    {
        core::Session::reset();
        core::SetProgramFolder(db.programFolder());
        core::TDBConnectConfig c;
        db.configure(c);
        dm = std::make_unique<core::TDM>();
        dm->connect(c);
        dm->DbConnected = true;
    }
    ~WindowTest() override
    {
        dm.reset();
        core::SetProgramFolder(QString());
        core::Session::reset();
    }

    qint64 count(const QString& sql) { return db.scalar(sql).toInteger(); }

    // A picture of the window as the clerk sees it, written to the folder
    // named by TJ_SHOTS (nothing is written when it is not set).
    static void shot(QWidget* window, const QString& name)
    {
        const QString dir = qEnvironmentVariable("TJ_SHOTS");
        if (dir.isEmpty())
            return;
        window->resize(window->size());
        QApplication::processEvents();
        window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Replaces the text of a box by typing.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        edit->del();
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &key);
    }
    static void type(QPlainTextEdit* edit, const QString& text) { edit->setPlainText(text); }
    // Picks an entry of a drop-down list by its text.
    static void choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // The focus enters a control.
    static void enter(QWidget* w)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &in);
    }
    // Click on the grid's row showing data-set row `row`.
    static void click(ui::DataGrid* grid, int row)
    {
        grid->setCurrentRow(row);
        emit grid->view()->clicked(grid->view()->currentIndex());
    }
    // Double click on the grid's row showing data-set row `row`.
    static void doubleClick(ui::DataGrid* grid, int row)
    {
        grid->setCurrentRow(row);
        emit grid->view()->doubleClicked(grid->view()->currentIndex());
    }
    // The sheet the print window shows when `press` prints a grid (打印 of
    // a window), row by row; the print window is closed again. Empty when
    // no print window opened.
    std::vector<QStringList> printed(const std::function<void()>& press)
    {
        // The template the program reads from its folder.
        const QString report = QDir(db.programFolder()).filePath(QStringLiteral("Report"));
        QDir().mkpath(report);
        QFile::copy(QDir(runtimeDir()).filePath(QStringLiteral("Report/报表.xlsx")),
                    QDir(report).filePath(QStringLiteral("报表.xlsx")));
        std::vector<QStringList> texts;
        modals.then([&](QDialog* d) {
            if (auto* form = qobject_cast<reports::TPrintForm*>(d))
                texts = form->sheet().texts();
            d->reject();
        });
        press();
        modals.forget();  // nothing was printed: the handler must not outlive this call
        return texts;
    }
    // A printed sheet holds the grid as shown: the title, the subtitle, the
    // captions, every row's texts (ticks as "√"), then the totals line.
    static void expectSheetOfGrid(const std::vector<QStringList>& sheet, ui::DataGrid* grid, const QString& title,
                                  const QString& subtitle)
    {
        const std::vector<int> rows = grid->displayRows();
        ASSERT_EQ(sheet.size(), rows.size() + 4) << title.toStdString();
        EXPECT_EQ(sheet[0].value(0), title);
        EXPECT_EQ(sheet[1].value(0), subtitle);
        for (int c = 0; c < grid->columnCount(); ++c) {
            EXPECT_EQ(sheet[2].value(c), grid->column(c).caption);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const bool tick = grid->column(c).kind == ui::GridColumn::Kind::Check;
                const QString shown = tick ? (grid->isChecked(rows[i], c) ? QStringLiteral("√") : QString())
                                           : grid->displayText(rows[i], c);
                EXPECT_EQ(sheet[3 + i].value(c), shown) << title.toStdString() << " row " << i << " column " << c;
            }
        }
    }
    // Grid texts of one column, in display order.
    static QStringList column(ui::DataGrid* grid, int col)
    {
        QStringList out;
        for (int r : grid->displayRows())
            out << grid->displayText(r, col);
        return out;
    }

    TestDatabase db;
    std::unique_ptr<core::TDM> dm;
    ui::ScriptedDialogs dialogs;
    ModalDialogs modals;
};

// The same workstation with the demonstration catalogue, units, staff and users.
class DemoWindowTest : public WindowTest {
protected:
    DemoWindowTest() : WindowTest(true) {}
};

}  // namespace tj::test
