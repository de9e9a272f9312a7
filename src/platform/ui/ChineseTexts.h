// Qt's own texts in Chinese: the buttons and captions of the file dialogs,
// the calendar, the text boxes' context menu and the standard buttons of
// message boxes, from Qt's Chinese translations (Debian's
// qt6-translations-l10n), with the Chinese locale for dates and numbers.
#pragma once

namespace tj::ui {

// Sets the Chinese locale and loads Qt's Chinese translations into the
// running application; false when the translations are not installed (the
// program still runs, with Qt's own texts in English).
bool UseChineseTexts();

}  // namespace tj::ui
