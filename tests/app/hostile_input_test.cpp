// Hostile input typed into every text field of the maintenance windows that
// exist: departments, the dictionaries, units and users. Each text is stored
// as the editor shows it, or refused with a message in Chinese.
#include "admin/TFYhu.h"
#include "masterdata/Dictionaries.h"
#include "masterdata/TFDwei.h"
#include "masterdata/TFKShi.h"
#include "support/HostileInput.h"
#include "support/WindowFixture.h"

#include <memory>

using namespace tj::masterdata;

namespace {

class HostileInput : public tj::test::DemoWindowTest {
protected:
    // Opens the window on its first row and types the corpus into it.
    template <typename Window>
    QStringList typeInto()
    {
        Window w;
        w.show();
        QApplication::processEvents();
        return tj::test::TypeHostileInput(*w.Maint, dialogs);
    }
};

TEST_F(HostileInput, Departments) { EXPECT_EQ(typeInto<TFKShi>(), QStringList()); }
TEST_F(HostileInput, Units) { EXPECT_EQ(typeInto<TFDwei>(), QStringList()); }
TEST_F(HostileInput, Users) { EXPECT_EQ(typeInto<tj::admin::TFYhu>(), QStringList()); }

TEST_F(HostileInput, Dictionaries)
{
    EXPECT_EQ(typeInto<TFRylbie>(), QStringList());
    EXPECT_EQ(typeInto<TFTjlbie>(), QStringList());
    EXPECT_EQ(typeInto<TFTjfqu>(), QStringList());
    EXPECT_EQ(typeInto<TFJblbie>(), QStringList());
    EXPECT_EQ(typeInto<TFZcjguo>(), QStringList());
    EXPECT_EQ(typeInto<TFDwxzhi>(), QStringList());
    EXPECT_EQ(typeInto<TFDwlbie>(), QStringList());
    EXPECT_EQ(typeInto<TFFbie>(), QStringList());
    EXPECT_EQ(typeInto<TFZhxmLbie>(), QStringList());
}

}  // namespace
