// Hostile input through the windows: every text of a corpus (quotes,
// doubled quotes, backslash, % and _, brackets, comment marks, semicolons,
// line breaks, emoji, characters outside GBK, full-width letters, ten
// thousand characters) typed into a text field and saved with the window's
// own press, then read back from the database.
//
// A maintenance window gives its fields itself:
//   TFKShi w;
//   w.show();
//   EXPECT_TRUE(tj::test::Held(tj::test::TypeHostileInput(*w.Maint, dialogs)));
// Any other window describes each field once (how to reach the box, which
// press saves, how to read the stored value back):
//   EXPECT_TRUE(tj::test::Held(tj::test::TypeHostileInput({{
//       .name = "体检小结",
//       .editor = [&] { return page->RchEdt_xjie; },
//       .save = [&] { return page->BBtnSaveClick(); },
//       .stored = [&] { return db.scalar("select xjie from ...").toString(); },
//   }}, dialogs)));
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class QWidget;

namespace tj::ui {
class MaintenanceController;
class ScriptedDialogs;
}  // namespace tj::ui

namespace tj::test {

QStringList HostileCorpus();

// One text field of a window.
struct HostileField {
    QString name;
    // The box typed into (a text box, an editable list, a memo), looked up
    // after `prepare` each time: cell editors come and go.
    std::function<QWidget*()> editor;
    // The press that saves (or searches); false when the window refused it.
    std::function<bool()> save;
    // The value the database holds for the field now. Without it the field
    // is a search box: the press must neither fail nor show a database error.
    std::function<QString()> stored = {};
    // Before each text: make the field editable (修改, load the record ...).
    std::function<void()> prepare = {};
    // After a refused save: leave the editing (取消) so the next text starts clean.
    std::function<void()> afterRefusal = {};
    // What the field stores for the text the box shows, when the window adds
    // to it (a summary built from a result); by default the text itself.
    std::function<QString(const QString&)> expected = {};
};

// Types every corpus text into every field and saves. Each text must be
// stored exactly as the box shows it, or refused with a message in Chinese
// (no database error text) and the stored value left as it was; a box that
// does not take the whole text must say so (a message box or a tip beside
// the box); never an exception. Returns one line per violation; empty when
// every text held.
QStringList TypeHostileInput(const std::vector<HostileField>& fields, const ui::ScriptedDialogs& dialogs);

// The fields of a maintenance window: each editor bound to a text column,
// on the current row, saved with the tool bar. The row is identified by
// keyField of the controller's data set.
std::vector<HostileField> MaintenanceFields(ui::MaintenanceController& controller,
                                            const QString& keyField = QStringLiteral("id"));

// Success when no text was mishandled; otherwise the violations, one a line:
//   EXPECT_TRUE(Held(TypeHostileInput(...)));
::testing::AssertionResult Held(const QStringList& problems);

inline QStringList TypeHostileInput(ui::MaintenanceController& controller, const ui::ScriptedDialogs& dialogs,
                                    const QString& keyField = QStringLiteral("id"))
{
    return TypeHostileInput(MaintenanceFields(controller, keyField), dialogs);
}

}  // namespace tj::test
