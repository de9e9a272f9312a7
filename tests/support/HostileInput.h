// Hostile input through a maintenance window: every text of a corpus
// (quotes, doubled quotes, backslash, % and _, brackets, comment marks,
// semicolons, line breaks, emoji, characters outside GBK, full-width
// letters, ten thousand characters) typed into every bound text editor and
// saved with the tool bar, then read back from the database.
//
//   TFKShi w;
//   w.show();
//   EXPECT_EQ(tj::test::TypeHostileInput(*w.Maint, dialogs), QStringList());
#pragma once

#include <QString>
#include <QStringList>

namespace tj::ui {
class MaintenanceController;
class ScriptedDialogs;
}  // namespace tj::ui

namespace tj::test {

QStringList HostileCorpus();

// On the window's current row, for each text editor bound to a text column
// and each corpus text: edit, type the text, save. The text must then be
// stored exactly as the editor shows it, or the save refused with a message
// in Chinese (no database error text) and the row left as it was; never an
// exception. Returns one line per violation; empty when every text held.
// The row is identified by keyField of the controller's data set.
QStringList TypeHostileInput(ui::MaintenanceController& controller, const ui::ScriptedDialogs& dialogs,
                             const QString& keyField = QStringLiteral("id"));

}  // namespace tj::test
