#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <pf/Class.h>
#include <pf/Exception.h>
#include <string_view>

// Makes every class defined so far that can be made by name and whose name starts with one of the
// prefixes (every such class when none are given), and expects each to answer its own class: a
// class that leaves out PF_CLASS() would be archived and sent messages as its superclass.
// Answers how many classes were made, so that a test can tell it walked the library's registry.
inline int expectEveryClassAnswersItself(std::initializer_list<std::string_view> prefixes = {})
{
    auto belongs = [&](const std::string& name) {
        if (prefixes.size() == 0)
            return true;
        for (std::string_view prefix : prefixes) {
            if (name.starts_with(prefix))
                return true;
        }
        return false;
    };
    int made = 0;
    for (const pf::Class* defined : pf::Class::allClasses()) {
        if (!defined->canInstantiate() || !belongs(defined->name()))
            continue;
        try {
            pf::Ref<pf::Object> object = defined->instantiate();
            if (!object) {
                ADD_FAILURE() << defined->name() << " made nothing";
                continue;
            }
            EXPECT_EQ(&object->objectClass(), defined)
                << defined->name() << " made a " << object->className();
            ++made;
        } catch (const pf::Exception& e) {
            ADD_FAILURE() << defined->name() << ": " << e.name() << ": " << e.reason();
        }
    }
    return made;
}
