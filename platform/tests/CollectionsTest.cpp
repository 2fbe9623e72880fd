/*
 * Tests the collection classes and the value classes kept in them: arrays, dictionaries, sets, map
 * tables, numbers, data, dates, and how they copy. Most checks build a small collection, edit it
 * and compare its contents as one string, made by joined() from the descriptions of its elements.
 * That string shows order, count and content at once. Null elements and bad indexes are expected
 * to raise, while looking up a key that is absent gives null.
 */
#include <gtest/gtest.h>
#include <pf/Array.h>
#include <pf/Data.h>
#include <pf/Date.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/MapTable.h>
#include <pf/Number.h>
#include <pf/Set.h>
#include <pf/String.h>

namespace {

// Makes a new object on each call, so two strings with the same text are equal but not identical.
pf::Ref<pf::Object> str(const char* text)
{
    return pf::String::make(text);
}

// Puts no separator between elements, which stays readable because the tests mostly use elements
// of one character: a, a, b, c gives "aabc".
std::string joined(const pf::Array& array)
{
    std::string text;
    for (auto& object : array)
        text += object->description();
    return text;
}

TEST(Array, SearchesByEqualityOrIdentity)
{
    auto b = pf::String::make("b");
    auto array = pf::Array::make({str("a"), b, str("c")});
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(array->indexOfObject(*pf::String::make("c")), 2u);
    EXPECT_EQ(array->indexOfObject(*pf::String::make("z")), pf::NotFound);
    EXPECT_EQ(pf::NotFound, 0x7FFFFFFFu);
    EXPECT_TRUE(array->containsObject(*pf::String::make("b")));
    // Equal text in another object isn't enough here; only the very object b that was put in is
    // found by identity.
    EXPECT_FALSE(array->containsObjectIdenticalTo(pf::String::make("b").get()));
    EXPECT_TRUE(array->containsObjectIdenticalTo(b.get()));
    EXPECT_EQ(array->firstObject()->description(), "a");
    EXPECT_EQ(pf::Array::make()->firstObject(), nullptr);
    EXPECT_TRUE(array->isEqual(*pf::MutableArray::make({str("a"), str("b"), str("c")})));
    EXPECT_EQ(joined(*array->arrayByAddingObjectsFromArray(*array)), "abcabc");
}

TEST(Array, OutOfRangeAndNullRaise)
{
    auto array = pf::MutableArray::make({str("a")});
    // With one element, index 1 is already out of range for reading. Inserting does allow an index
    // equal to the count, which appends, so it takes index 2 to raise below.
    EXPECT_THROW(array->objectAtIndex(1), pf::Exception);
    try {
        array->objectAtIndex(5);
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), pf::RangeException);
    }
    EXPECT_THROW(array->insertObject(str("x"), 2), pf::Exception);
    EXPECT_THROW(array->addObject(nullptr), pf::Exception);
    EXPECT_THROW(pf::MutableArray::make()->removeLastObject(), pf::Exception);
}

TEST(MutableArray, Edits)
{
    auto array = pf::MutableArray::withCapacity(2);
    array->addObject(str("a"));
    array->addObject(str("b"));
    array->insertObject(str("a"), 0);
    array->insertObject(str("c"), 3);
    EXPECT_EQ(joined(*array), "aabc");
    // Removes every equal element, not just the first: "aabc" becomes "bc".
    array->removeObject(*pf::String::make("a"));
    EXPECT_EQ(joined(*array), "bc");
    array->replaceObjectAtIndex(0, str("z"));
    // After the replacement the array reads "zc", so the exchange gives "cz". The comparison below
    // uses >, which sorts in descending order and turns it back into "zc".
    array->exchangeObjects(0, 1);
    EXPECT_EQ(joined(*array), "cz");
    array->sort([](const pf::Object& a, const pf::Object& b) { return a.description() > b.description(); });
    EXPECT_EQ(joined(*array), "zc");
    array->removeObjectAtIndex(0);
    array->removeLastObject();
    EXPECT_TRUE(array->isEmpty());
}

TEST(MutableArray, RemovingTheLastReferenceDuringRemovalIsSafe)
{
    auto array = pf::MutableArray::make();
    array->addObject(str("only"));
    // The array holds the last reference, so the element is destroyed during the removal although
    // the argument still points to it. The pointer must not be used after the call.
    pf::Object* element = array->objectAtIndex(0);
    array->removeObjectIdenticalTo(element);
    EXPECT_TRUE(array->isEmpty());
}

TEST(Dictionary, KeepsInsertionOrderAndReplacesInPlace)
{
    auto dictionary = pf::MutableDictionary::withCapacity(4);
    dictionary->setObject(str("1"), "w");
    dictionary->setObject(str("2"), "x");
    dictionary->setObject(str("3"), "a");
    // The key x exists already, so its value changes from 2 to 4 while its place stays second:
    // keys "wxa", values "143".
    dictionary->setObject(str("4"), "x");
    EXPECT_EQ(dictionary->count(), 3u);
    EXPECT_EQ(joined(*dictionary->allKeys()), "wxa");
    EXPECT_EQ(joined(*dictionary->allValues()), "143");
    EXPECT_EQ(dictionary->objectForKey("x")->description(), "4");
    EXPECT_EQ(dictionary->objectForKey("nothing"), nullptr);
    // The key is there, but its value is a String, so the typed lookup gives null as it does for
    // an absent key.
    EXPECT_EQ(dictionary->objectForKeyAs<pf::Number>("x"), nullptr);
    EXPECT_THROW(dictionary->setObject(nullptr, "k"), pf::Exception);
    dictionary->removeObjectForKey("w");
    EXPECT_EQ(joined(*dictionary->allKeys()), "xa");
}

TEST(Dictionary, LargeDictionariesStayConsistentThroughEdits)
{
    auto dictionary = pf::MutableDictionary::make();
    for (int i = 0; i < 200; ++i)
        dictionary->setObject(pf::Number::withInt(i), "key" + std::to_string(i));
    // Takes out the 100 even keys from among the others, so that the loop after it can show that
    // lookups still reach the 100 odd ones with their own values.
    for (int i = 0; i < 200; i += 2)
        dictionary->removeObjectForKey("key" + std::to_string(i));
    for (int i = 0; i < 200; ++i) {
        auto* value = dictionary->objectForKeyAs<pf::Number>("key" + std::to_string(i));
        if (i % 2)
            ASSERT_TRUE(value && value->intValue() == i) << i;
        else
            ASSERT_EQ(value, nullptr) << i;
    }
    // A key that was removed and set again goes to the end and doesn't return to its old first
    // place. The count is the 100 odd keys plus this one.
    dictionary->setObject(str("again"), "key0");
    EXPECT_EQ(dictionary->entries().back().key, "key0");
    EXPECT_EQ(dictionary->count(), 101u);
}

TEST(Dictionary, EqualityAndConstruction)
{
    auto a = pf::Dictionary::make({{"x", str("1")}, {"y", str("2")}});
    auto b = pf::MutableDictionary::make({{"y", str("2")}, {"x", str("1")}});
    EXPECT_TRUE(a->isEqual(*b));
    b->setObject(str("3"), "y");
    EXPECT_FALSE(a->isEqual(*b));
    // Values come first, then keys, and they are paired by position. Differing counts raise, as
    // with two values and no keys below.
    auto c = pf::Dictionary::withObjectsForKeys(*a->allValues(), *a->allKeys());
    EXPECT_TRUE(c->isEqual(*a));
    EXPECT_THROW(pf::Dictionary::withObjectsForKeys(*a->allValues(), *pf::Array::make()), pf::Exception);
    auto merged = pf::MutableDictionary::make();
    merged->addEntriesFromDictionary(*b);
    // Entries added later win: b brings y = 3, then a sets it back to 2. The keys now stand as y,
    // x and in a as x, y, so equality ignores order.
    merged->addEntriesFromDictionary(*a);
    EXPECT_TRUE(merged->isEqual(*a));
}

TEST(Dictionary, MadeFromEntriesARepeatedKeyKeepsItsFirstPlace)
{
    // Runs with a small and a larger dictionary, which must behave alike. With 2, the entries are
    // key0, key1, key0: two keys remain, key0 stays in front and takes the later value.
    for (int count : {2, 30}) {
        std::vector<pf::Dictionary::Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({"key" + std::to_string(i), str("v")});
        entries.push_back({"key0", str("again")});
        auto dictionary = pf::MutableDictionary::make(entries);
        EXPECT_EQ(dictionary->count(), static_cast<std::size_t>(count));
        EXPECT_EQ(dictionary->entries().front().key, "key0");
        EXPECT_EQ(dictionary->objectForKey("key0")->description(), "again");
        // Drops the repeated key0, leaving distinct keys, and then checks that a key added
        // afterwards is found alongside the existing ones.
        entries.pop_back();
        auto distinct = pf::MutableDictionary::make(entries);
        distinct->setObject(str("new"), "last");
        EXPECT_EQ(distinct->objectForKey("key" + std::to_string(count - 1))->description(), "v");
        EXPECT_EQ(distinct->objectForKey("last")->description(), "new");
        entries.push_back({"null", nullptr});
        EXPECT_THROW(pf::Dictionary::make(entries), pf::Exception);
    }
}

TEST(Set, MembersAreDistinctByEqualityAndKeepTheirOrder)
{
    auto set = pf::MutableSet::make({str("b"), str("a"), str("b")});
    EXPECT_EQ(set->count(), 2u);
    EXPECT_TRUE(set->containsObject(*pf::String::make("a")));
    EXPECT_EQ(joined(*set->allObjects()), "ba");
    set->removeObject(*pf::String::make("b"));
    set->addObject(str("c"));
    EXPECT_EQ(joined(*set->allObjects()), "ac");
    auto copy = pf::Set::withSet(*set);
    EXPECT_TRUE(copy->isEqual(*set));
    // Leaves only c in the set. The copy still holds a and c, so the union brings a back and
    // doesn't add c twice, giving two members.
    set->minusSet(*pf::Set::make({str("a")}));
    EXPECT_FALSE(copy->isEqual(*set));
    set->unionSet(*copy);
    EXPECT_EQ(set->count(), 2u);
    EXPECT_THROW(set->addObject(nullptr), pf::Exception);
}

TEST(MapTable, RetainsItsValuesAndWalksInKeyOrder)
{
    pf::Ref<pf::String> value = pf::String::make("v");
    {
        pf::MapTable table;
        table.insert(7, value);
        table.insert(-2, str("w"));
        // Inserting the same value under the same key again must not keep an extra reference. The
        // count of 2 is the local variable plus one for the table.
        table.insert(7, value);
        EXPECT_EQ(value->retainCount(), 2u);
        EXPECT_EQ(table.get(7), value.get());
        EXPECT_EQ(table.get(8), nullptr);
        std::string walked;
        table.walk([&](std::int32_t key, pf::Object& object) {
            walked += std::to_string(key) + object.description();
        });
        // The walk goes by signed key, so -2 comes before 7 although it was inserted later.
        EXPECT_EQ(walked, "-2w7v");
        EXPECT_TRUE(table.remove(-2));
        EXPECT_FALSE(table.remove(-2));
        EXPECT_EQ(table.count(), 1u);
    }
    // The table went out of scope with the block and released the value it still held under 7.
    EXPECT_EQ(value->retainCount(), 1u);
}

TEST(Number, PrintsByKindAndComparesByValue)
{
    EXPECT_EQ(pf::Number::withInt(3)->stringValue(), "3");
    EXPECT_EQ(pf::Number::withUnsignedInt(4000000000u)->stringValue(), "4000000000");
    // A float prints as the short decimal that stands for it as a float; widened to double first,
    // 0.1f would show further digits.
    EXPECT_EQ(pf::Number::withFloat(0.1f)->stringValue(), "0.1");
    EXPECT_EQ(pf::Number::withDouble(1.0 / 3)->stringValue(), "0.3333333333333333");
    EXPECT_EQ(pf::Number::withBool(true)->stringValue(), "1");
    EXPECT_TRUE(pf::Number::withInt(2)->isEqual(*pf::Number::withDouble(2.0)));
    // Numbers that compare equal have to hash alike whatever their kind, or hashed lookup would
    // miss them.
    EXPECT_EQ(pf::Number::withInt(2)->hash(), pf::Number::withDouble(2.0)->hash());
    // Converted to unsigned 64 bits, -1 would equal UINT64_MAX, so the comparison has to heed the
    // sign before the bits.
    EXPECT_EQ(pf::Number::withInt(-1)->compare(*pf::Number::withUnsignedInt(UINT64_MAX)), -1);
    EXPECT_EQ(pf::Number::withDouble(2.5)->compare(*pf::Number::withInt(2)), 1);
    EXPECT_EQ(pf::Number::withDouble(-1.9)->intValue(), -1);
    EXPECT_FALSE(pf::Number::withInt(1)->isEqual(*pf::String::make("1")));
}

TEST(Data, BytesAndDescription)
{
    auto data = pf::Data::make(std::vector<std::uint8_t>{0x0f, 0xbd, 0x77, 0x69, 0x1c});
    // Bytes print as hexadecimal in groups of four, with a space between groups and none before
    // the closing bracket.
    EXPECT_EQ(data->description(), "<0fbd7769 1c>");
    EXPECT_EQ(pf::Data::make()->description(), "<>");
    EXPECT_TRUE(data->isEqual(*pf::Data::withString("\x0f\xbd\x77\x69\x1c")));
    EXPECT_EQ(data->length(), 5u);
}

TEST(Date, ComparesAndPrintsInUtc)
{
    // One day and half a second after the epoch; the description leaves out the fraction.
    auto date = pf::Date::withTimeIntervalSince1970(86400.5);
    EXPECT_EQ(date->description(), "1970-01-02 00:00:00 +0000");
    EXPECT_TRUE(date->isEqual(*pf::Date::withTimeIntervalSince1970(86400.5)));
    EXPECT_EQ(date->addingTimeInterval(10)->timeIntervalSince(*date), 10);
    EXPECT_EQ(pf::Date::distantFuture()->compare(*pf::Date::now()), 1);
    EXPECT_EQ(pf::Date::distantPast()->compare(*date), -1);
}

} // namespace

namespace {

TEST(Copies, ImmutableObjectsAreTheirOwnCopyAndMutableOnesAreNot)
{
    auto array = pf::Array::make({pf::String::make("a")});
    EXPECT_EQ(array->copy().get(), array.get());
    auto mutableArray = array->mutableCopy();
    // Copying a mutable array gives a separate immutable one, so the "b" added below doesn't reach
    // it. An immutable object can return itself, since its contents can't change under the holder.
    auto frozen = mutableArray->copy();
    EXPECT_NE(frozen.get(), mutableArray.get());
    EXPECT_TRUE(frozen->isMemberOf(pf::Array::classObject()));
    mutableArray->addObject(pf::String::make("b"));
    EXPECT_EQ(frozen->count(), 1u);

    auto string = pf::MutableString::make("lock");
    auto copy = string->copy();
    string->append("ed");
    EXPECT_EQ(copy->str(), "lock");
    EXPECT_EQ(copy->copy().get(), copy.get());

    auto dictionary = pf::MutableDictionary::make({{"k", pf::String::make("v")}});
    EXPECT_TRUE(dictionary->copy()->isMemberOf(pf::Dictionary::classObject()));
    EXPECT_TRUE(dictionary->copy()->isEqual(*dictionary));
    auto set = pf::MutableSet::make({pf::String::make("m")});
    EXPECT_TRUE(set->copy()->isMemberOf(pf::Set::classObject()));
    EXPECT_EQ(set->mutableCopy()->count(), 1u);
}

} // namespace
