// What every plain function answers for a null object.
#include "GRNullCases.h"
#include "gr/plain/GRCache.h"
#include "gr/plain/GRDList.h"
#include "gr/plain/GRGeometry.h"
#include "gr/plain/GRObject.h"
#include "gr/plain/GRSort.h"
#include "gr/plain/GRTransform.h"
#include "gr/plain/GRView.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// One body serves the three tables below. Each row becomes a test of its own, so a wrong default
// shows up under the function's name.
class PlainNullObject : public testing::TestWithParam<NullCase> { };

TEST_P(PlainNullObject, AnswersItsDefault)
{
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

// Positions count from 1, as the list test below shows, and a null list answers -1 for a position.
// Functions without a result yield 0L through the comma operator, so those rows only show that the
// call returns.
std::vector<NullCase> listCases()
{
    // A made-up address that keeps the object argument non-null, so that the answer comes from the
    // missing list. No object lives there, so nothing may dereference it.
    GRObject* object = reinterpret_cast<GRObject*>(0x8);
    return {
        {"pSubjectView", [] { return isSet(pSubjectView(nullptr)); }, 0},
        {"fileOutput", [] { return long(fileOutput(nullptr, "f", "t")); }, 4},
        {"pFirstDListOb", [] { return isSet(pFirstDListOb(nullptr)); }, 0},
        {"pLastDListOb", [] { return isSet(pLastDListOb(nullptr)); }, 0},
        {"itemsInDList", [] { return itemsInDList(nullptr); }, 0},
        {"addIntoDList", [=] { return isSet(addIntoDList(nullptr, nullptr, object)); }, 0},
        {"setAddIntoDList", [=] { return isSet(setAddIntoDList(nullptr, nullptr, object)); }, 0},
        {"insertIntoDList", [] { return isSet(insertIntoDList(nullptr, nullptr, nullptr)); }, 0},
        {"setInsertIntoDList", [] { return isSet(setInsertIntoDList(nullptr, nullptr, nullptr)); }, 0},
        {"removeFromDList", [] { return isSet(removeFromDList(nullptr, nullptr)); }, 0},
        {"deleteAllFromDList", [] { return deleteAllFromDList(nullptr), 0L; }, 0},
        {"deepDeleteAllFromDList", [] { return deepDeleteAllFromDList(nullptr), 0L; }, 0},
        {"searchDList", [=] { return isSet(searchDList(nullptr, object)); }, 0},
        {"searchDListForDListOb", [] { return isSet(searchDListForDListOb(nullptr, nullptr)); }, 0},
        {"moveDList", [] { return moveDList(nullptr, nullptr, nullptr), 0L; }, 0},
        {"copyDList", [] { return isSet(copyDList(nullptr, nullptr)); }, 0},
        {"locationInDList", [] { return locationInDList(nullptr, nullptr); }, -1},
        {"locationOfObjectInDList", [=] { return locationOfObjectInDList(nullptr, object); }, -1},
        {"pDListObInLocation", [] { return isSet(pDListObInLocation(nullptr, 1)); }, 0},
        {"pPrevDListOb", [] { return isSet(pPrevDListOb(nullptr)); }, 0},
        {"pNextDListOb", [] { return isSet(pNextDListOb(nullptr)); }, 0},
        {"pObject", [] { return isSet(pObject(nullptr)); }, 0},
        {"deleteDList", [] { return deleteDList(nullptr), 0L; }, 0},
    };
}

// Setters pass 5 and expect the default, so an echoed argument would fail. Width and height
// default to 40 but the four sides answer 0, so for a null rectangle the sides do not follow from
// the size: 40 wide around 0 would put the left side at -20.
std::vector<NullCase> geometryCases()
{
    return {
        {"setPointX", [] { return setPointX(nullptr, 5); }, 0},
        {"setPointY", [] { return setPointY(nullptr, 5); }, 0},
        {"getPointX", [] { return getPointX(nullptr); }, 0},
        {"getPointY", [] { return getPointY(nullptr); }, 0},
        {"deleteInt", [] { return deleteInt(nullptr), 0L; }, 0},
        {"getValue", [] { return getValue(nullptr); }, 0},
        {"setValue", [] { return setValue(nullptr, 5); }, 0},
        {"setRectX", [] { return setRectX(nullptr, 5); }, 0},
        {"setRectY", [] { return setRectY(nullptr, 5); }, 0},
        {"getRectX", [] { return getRectX(nullptr); }, 0},
        {"getRectY", [] { return getRectY(nullptr); }, 0},
        {"setRectWidth", [] { return setRectWidth(nullptr, 5); }, 40},
        {"setRectHeight", [] { return setRectHeight(nullptr, 5); }, 40},
        {"getRectWidth", [] { return getRectWidth(nullptr); }, 40},
        {"getRectHeight", [] { return getRectHeight(nullptr); }, 40},
        {"getRectLeft", [] { return getRectLeft(nullptr); }, 0},
        {"getRectRight", [] { return getRectRight(nullptr); }, 0},
        {"getRectBottom", [] { return getRectBottom(nullptr); }, 0},
        {"getRectTop", [] { return getRectTop(nullptr); }, 0},
        {"setpCenterPoint", [] { return isSet(setpCenterPoint(nullptr, nullptr)); }, 0},
        {"getpCenterPoint", [] { return isSet(getpCenterPoint(nullptr)); }, 0},
        {"intersects", [] { return long(intersects(nullptr, nullptr)); }, 0},
    };
}

// Visibility defaults to 1, and setViewVisible passes 0 to show that the argument is not echoed.
// The floating answers are multiplied by 10 before the cast to long, which cuts fractions off: an
// answer of 0.5 gives 5 and fails, where a plain cast would give 0 and pass.
std::vector<NullCase> viewCases()
{
    GRObject* object = reinterpret_cast<GRObject*>(0x8);
    return {
        {"setpViewUserField", [=] { return isSet(setpViewUserField(nullptr, object)); }, 0},
        {"getpViewUserField", [] { return isSet(getpViewUserField(nullptr)); }, 0},
        {"getpDigraph", [] { return isSet(getpDigraph(nullptr)); }, 0},
        {"getpViewParentDigraph", [] { return isSet(getpViewParentDigraph(nullptr)); }, 0},
        {"pNameViewText", [] { return isSet(pNameViewText(nullptr)); }, 0},
        {"pFromNavigator", [] { return isSet(pFromNavigator(nullptr)); }, 0},
        {"setViewVisible", [] { return long(setViewVisible(nullptr, 0)); }, 1},
        {"getViewVisible", [] { return long(getViewVisible(nullptr)); }, 1},
        {"attachViewToSubject", [=] { return attachViewToSubject(nullptr, object), 0L; }, 0},
        {"detachViewFromSubject", [=] { return detachViewFromSubject(nullptr, object), 0L; }, 0},
        {"deleteText", [] { return deleteText(nullptr), 0L; }, 0},
        {"setpString", [] { return isSet(setpString(nullptr, "x")); }, 0},
        {"getpString", [] { return isSet(getpString(nullptr)); }, 0},
        {"prepend", [] { return isSet(prepend(nullptr, "x")); }, 0},
        {"append", [] { return isSet(append(nullptr, "x")); }, 0},
        {"setUpToDate", [] { return long(setUpToDate(nullptr, 1)); }, 0},
        {"getUpToDate", [] { return long(getUpToDate(nullptr)); }, 0},
        {"deleteGRFCache", [] { return deleteGRFCache(nullptr), 0L; }, 0},
        {"setFVariable", [] { return long(setFVariable(nullptr, 2.5) * 10); }, 0},
        {"getFVariable", [] { return long(getFVariable(nullptr) * 10); }, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Views, PlainNullObject, testing::ValuesIn(viewCases()),
    [](const testing::TestParamInfo<NullCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Geometry, PlainNullObject, testing::ValuesIn(geometryCases()),
    [](const testing::TestParamInfo<NullCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Lists, PlainNullObject, testing::ValuesIn(listCases()),
    [](const testing::TestParamInfo<NullCase>& info) { return info.param.name; });

// Each cast must answer the address it was given, and null for null. The probe is an int and not
// an object of these classes, so a cast may pass the pointer on but not read through it.
TEST(PlainCastDown, AnswersItsArgumentUnchanged)
{
    int probe = 0;
    void* pointer = &probe;
    using Cast = std::function<const void*(void*)>;
    // The casts have different result types. Each lambda converts its result to const void*, so
    // that one array can hold them and one loop can compare them; a new cast function has to be
    // added here by hand.
    const Cast casts[] = {
        [](void* p) { return static_cast<const void*>(GRASCIIFileCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRDListCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRDListObCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRDListIteratorCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRSafeDListIteratorCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRPointCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRSizeCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRRectCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRIntCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRTransformCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRViewCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRDListQSCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GREdgeSortCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRLongEdgeSortCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRMarkSortCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRQSDListCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRBinTreeCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRBinTreeObCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRBSearchCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRSubjectViewCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRTextCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRCacheCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRFCacheCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRICacheCastDown(p)); },
        [](void* p) { return static_cast<const void*>(GRLCacheCastDown(p)); },
    };
    for (const Cast& cast : casts) {
        EXPECT_EQ(cast(pointer), pointer);
        EXPECT_EQ(cast(nullptr), nullptr);
    }
}

// Sides are computed with whole-number halves: with width 5 around x 0, the left side is 0 - 5/2 =
// -2 and the right side is -2 + 5 = 3, so the two stay 5 apart although 5 is odd.
TEST(PlainGeometry, WrapsTheMembers)
{
    GRInt* mark = newInt();
    EXPECT_EQ(setValue(mark, 4), 4);
    EXPECT_EQ(getValue(mark), 4);
    deleteInt(mark);
    GRTransform* transform = newTransform();
    // The rectangle comes from the transform, so it is used only until deleteTransform and not
    // deleted on its own.
    GRRect* a = pWorldRect(transform);
    EXPECT_EQ(setRectWidth(a, 5), 5);
    EXPECT_EQ(getRectLeft(a), -2);
    EXPECT_EQ(getRectRight(a), 3);
    // The centre is the rectangle's own point and not a copy: setting its x to 10 must show in
    // getRectX.
    GRPoint* centre = getpCenterPoint(a);
    EXPECT_EQ(setPointX(centre, 10), 10);
    EXPECT_EQ(getRectX(a), 10);
    EXPECT_EQ(intersects(a, a), 1);
    EXPECT_EQ(intersects(a, nullptr), 0);
    deleteTransform(transform);
}

// The text functions answer the whole string after the change, from "b" to "ab" to "abc", so each
// result depends on the calls before it. EXPECT_STREQ compares the characters, where EXPECT_EQ
// would compare addresses.
TEST(PlainView, WrapsTheMembers)
{
    GRText* text = newText();
    EXPECT_STREQ(setpString(text, "b"), "b");
    EXPECT_STREQ(prepend(text, "a"), "ab");
    EXPECT_STREQ(append(text, "c"), "abc");
    EXPECT_STREQ(getpString(text), "abc");
    deleteText(text);
    GRFCache* cache = newGRFCache();
    // 1.5 has an exact binary form, so comparing with EXPECT_EQ holds whether the cache stores a
    // float or a double.
    EXPECT_EQ(setFVariable(cache, 1.5), 1.5);
    // setUpToDate works on the base cache type, hence the cast. Setting the flag must leave the
    // stored value alone, as the next line checks.
    EXPECT_EQ(setUpToDate(GRCacheCastDown(cache), 1), 1);
    EXPECT_EQ(getFVariable(cache), 1.5);
    deleteGRFCache(cache);
}

// The two objects are made-up addresses, so the list functions may store and compare them but not
// look inside, and deleteDList at the end must leave them alone.
TEST(PlainList, WrapsTheMembers)
{
    GRDList* list = newDList();
    GRDList* other = newDList();
    GRObject* a = reinterpret_cast<GRObject*>(0x10);
    GRObject* b = reinterpret_cast<GRObject*>(0x20);
    GRDListOb* first = addIntoDList(list, nullptr, a);
    addIntoDList(other, nullptr, b);
    // Puts the contents of other behind first, so list becomes a, b and b is at position 2.
    moveDList(list, first, other);
    EXPECT_EQ(itemsInDList(list), 2);
    EXPECT_EQ(locationOfObjectInDList(list, b), 2);
    EXPECT_EQ(pObject(pNextDListOb(first)), b);
    // Afterwards other holds 2 objects and not 3, so what it held before the move must not remain
    // beside the copy.
    EXPECT_EQ(copyDList(other, list), other);
    EXPECT_EQ(itemsInDList(other), 2);
    deleteDList(list);
    deleteDList(other);
}

} // namespace

// C linkage keeps the name free of C++ mangling, so it matches a definition with C linkage when
// the tests are linked.
extern "C" int grPlainBaseFromC(void);

TEST(PlainFromC, BuildsThroughThePlainFunctions)
{
    EXPECT_EQ(grPlainBaseFromC(), 0);
}
