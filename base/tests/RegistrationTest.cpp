/*
 * Checks that registration makes the library's classes available by name, as archives and
 * interface files need them.
 */
#include <ZeltBase/Registration.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <gtest/gtest.h>
#include <pf/Class.h>

TEST(Registration, PersistentClassesAreMadeByName)
{
    registerZeltBaseClasses();
    // The second call shows that registering again does no harm.
    registerZeltBaseClasses();
    for (const char* name : {"ZGObject", "ZGObjectIdentifier", "ZGFileReference", "ZGDataImporter"}) {
        SCOPED_TRACE(name);
        pf::Class* found = pf::Class::named(name);
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->canInstantiate());
        // The new object must report the name it was looked up by, which catches a factory tied to
        // the wrong class.
        EXPECT_EQ(found->instantiate()->className(), name);
    }
    // These two are only looked up, and no instance is asked for.
    for (const char* name : {"ZGDistributedLock", "ZGDataImportManager"})
        EXPECT_TRUE(pf::Class::named(name)) << name;
    EXPECT_TRUE(pf::Class::named("ZGObjectIdentifier")->isSubclassOf(*pf::Class::named("ZGObject")));
}

TEST(Registration, ViewsAndTheTextAreMadeByNameForInterfaceFiles)
{
    registerZeltBaseClasses();
    for (const char* name : {"ZGEmacsText", "ZGCrossSplitView", "ZGTopBottomSplitView", "ZGCollapsableView",
             "ZGProgressView", "ZGProgressBarView", "ZGController"}) {
        SCOPED_TRACE(name);
        pf::Class* found = pf::Class::named(name);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->instantiate()->className(), name);
    }
    // Interface files connect outlets and actions by selector name, so being able to make the
    // object is not enough.
    EXPECT_TRUE(pf::Class::named("ZGCrossSplitView")->instancesRespondTo("setBottomRightView:"));
    EXPECT_TRUE(pf::Class::named("ZGCollapsableView")->instancesRespondTo("toggleCollapsed:"));
}
