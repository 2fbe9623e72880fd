/*
 * Checks that objects survive being turned into dictionaries, text and archiver data and back, and
 * that collections convert to property lists. Shape is the sample class: its two overrides are
 * mirror images, one reading each field from a dictionary and the other writing it, with values
 * equal to their default left out. The archiving tests build shapes from nilDictionary(), change
 * some fields, and compare the archive dictionaries or the rebuilt copies. The conversion tests
 * look at identity as well as content, because a collection that is already a property list must
 * come back as the same object.
 */
#include <ZeltBase/PropertyListConversion.h>
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObject.h>
#include <array>
#include <gtest/gtest.h>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Number.h>
#include <pf/PropertyList.h>
#include <pf/Set.h>
#include <pf/String.h>

namespace {

// A shape stores the position in this array while its archive stores the name, so kind 2 is
// written as "diamond".
constexpr std::array<std::string_view, 3> Kinds{"box", "oval", "diamond"};

// A small persistent class with a nested list of its own kind, the way graphics hold groups.
class Shape : public ZGObject {
public:
    PF_CLASS();

    // Each fallback here must equal the default passed for the same key in archiveDictionary(). A
    // weight of 1 is left out when writing, so reading with any other fallback would bring back a
    // different weight.
    void initWithDictionary(const pf::Dictionary& d) override
    {
        ZGObject::initWithDictionary(d);
        name = dynamic_cast<pf::String*>(objectForKey(d, "name", nullptr));
        bounds = rectForKey(d, "bounds", pf::makeRect(0, 0, 10, 10));
        weight = floatForKey(d, "weight", 1);
        locked = boolForKey(d, "locked", false);
        kind = enumForKey(d, "kind", Kinds, 0);
        // Without this, initialising the same shape again would append to the children it already
        // has.
        children.clear();
        if (auto* list = d.objectForKeyAs<pf::Array>("children")) {
            // Entries that are not dictionaries are skipped. The others go through fromDictionary,
            // which comes back to this method for the children's own children.
            for (const auto& child : *list) {
                if (auto* childDictionary = pf::dynamicCast<pf::Dictionary>(child.get()))
                    children.push_back(fromDictionary<Shape>(*childDictionary));
            }
        }
    }

    pf::Ref<pf::MutableDictionary> archiveDictionary() const override
    {
        auto d = ZGObject::archiveDictionary();
        setObject(*d, name.get(), "name", nullptr);
        setRect(*d, bounds, "bounds", pf::makeRect(0, 0, 10, 10));
        setFloat(*d, weight, "weight", 1);
        setBool(*d, locked, "locked", false);
        setEnum(*d, kind, "kind", Kinds, 0);
        // The key is left out for an empty list, so a childless shape with default values archives
        // to an empty dictionary.
        if (!children.empty()) {
            auto list = pf::MutableArray::make();
            for (const auto& child : children)
                list->addObject(child->archiveDictionary());
            d->setObject(list, "children");
        }
        return d;
    }

    pf::Ref<pf::String> name;
    pf::Rect bounds;
    // This initial value is not the archived default of 1. Only initWithDictionary() gives a shape
    // its defaults, which is why the tests make shapes from a dictionary.
    float weight{0};
    bool locked{false};
    int kind{0};
    std::vector<pf::Ref<Shape>> children;
};

PF_DEFINE_NAMED_CLASS(Shape, "ArchivingTestShape", ZGObject);

TEST(Archiving, AFreshObjectArchivesOnlyWhatDiffersFromItsDefaults)
{
    auto shape = ZGObject::fromDictionary<Shape>(nilDictionary());
    EXPECT_EQ(shape->bounds, pf::makeRect(0, 0, 10, 10));
    EXPECT_EQ(shape->weight, 1);
    EXPECT_TRUE(shape->archiveDictionary()->isEmpty());
    EXPECT_EQ(shape->description(), "{}");

    shape->weight = 0.5f;
    shape->kind = 2;
    // The keys are not printed in the order they were set: archiveDictionary() handles weight
    // before kind, yet kind comes first.
    EXPECT_EQ(descriptionWithoutWhitespace(*shape->archiveDictionary()), "{kind=diamond;weight=0.5;}");
}

TEST(Archiving, AnObjectGraphRoundTripsThroughText)
{
    auto root = ZGObject::fromDictionary<Shape>(nilDictionary());
    // The space and the inner quotes make the name one that must be quoted and escaped to be read
    // back.
    root->name = pf::String::make("group \"one\"");
    // 300.1 has no exact binary form, so the written text must carry enough digits to give back
    // the identical float.
    root->bounds = pf::makeRect(-1.25f, 2, 300.1f, 40);
    root->locked = true;
    for (int i = 0; i < 3; ++i) {
        auto child = ZGObject::fromDictionary<Shape>(nilDictionary());
        child->kind = i;
        // The weights are 1, 1.1 and 1.2. Child 0 therefore has both the default weight and the
        // default kind.
        child->weight = 1 + 0.1f * static_cast<float>(i);
        root->children.push_back(child);
    }

    auto archived = root->archiveDictionary();
    for (bool withWhitespace : {true, false}) {
        SCOPED_TRACE(withWhitespace);
        std::string text = withWhitespace ? archived->description() : descriptionWithoutWhitespace(*archived);
        auto read = pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text));
        ASSERT_TRUE(read);
        auto copy = ZGObject::fromDictionary<Shape>(*read);
        EXPECT_TRUE(copy->name->isEqual(*root->name));
        EXPECT_EQ(copy->bounds, root->bounds);
        EXPECT_TRUE(copy->locked);
        ASSERT_EQ(copy->children.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(copy->children[i]->kind, i);
            // Compared exactly, not approximately: a weight such as 1.1 must not drift on its way
            // through text.
            EXPECT_EQ(copy->children[i]->weight, root->children[i]->weight);
        }
        // Archiving the copy again also covers whatever the checks above leave out, such as the
        // names and bounds of the children.
        EXPECT_TRUE(copy->archiveDictionary()->isEqual(*archived));
    }
    // The first child has every default, so it archives to an empty dictionary.
    EXPECT_TRUE(
        archived->objectForKeyAs<pf::Array>("children")->objectAtIndexAs<pf::Dictionary>(0)->isEmpty());
}

TEST(Archiving, TheArchiverCarriesTheArchiveDictionary)
{
    auto shape = ZGObject::fromDictionary<Shape>(nilDictionary());
    shape->kind = 1;
    shape->children.push_back(ZGObject::fromDictionary<Shape>(nilDictionary()));
    shape->children[0]->locked = true;
    auto data = pf::archivedDataWithRootObject(*shape);
    auto copy = pf::dynamicCast<Shape>(pf::unarchiveObjectWithData(*data));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->kind, 1);
    ASSERT_EQ(copy->children.size(), 1u);
    EXPECT_TRUE(copy->children[0]->locked);
    EXPECT_TRUE(copy->archiveDictionary()->isEqual(*shape->archiveDictionary()));
}

TEST(Archiving, DescriptionPrintsTheArchiveDictionary)
{
    auto shape = ZGObject::fromDictionary<Shape>(nilDictionary());
    shape->locked = true;
    EXPECT_EQ(shape->description(), "{\n    locked = Y;\n}");
    // The indent applies to the lines after the first. The opening brace is left alone because it
    // follows other text on its line, the entry moves to 8 spaces and the closing brace to 4.
    EXPECT_EQ(shape->descriptionWithIndent(1), "{\n        locked = Y;\n    }");
    EXPECT_EQ(pf::make<ZGObject>()->description(), "{}");
    // Inside a collection the object is written as its dictionary.
    auto list = pf::Array::make({shape});
    EXPECT_EQ(list->description(), "(\n    {\n        locked = Y;\n    }\n)");
}

TEST(PropertyListConversion, PropertyListsAnswerThemselves)
{
    auto array = pf::Array::make({pf::String::make("a"), pf::Data::withString("b")});
    EXPECT_EQ(asPropertyList(*array).get(), array.get());
    auto dictionary = pf::Dictionary::make({{"k", pf::String::make("v")}, {"l", array}});
    EXPECT_EQ(asPropertyList(*dictionary).get(), dictionary.get());
    auto empty = pf::MutableArray::make();
    EXPECT_EQ(asPropertyList(*empty).get(), empty.get());
    auto emptyDictionary = pf::Dictionary::make();
    EXPECT_EQ(asPropertyList(*emptyDictionary).get(), emptyDictionary.get());
    auto string = pf::String::make("s");
    // The cast hides the static type, so the call has to recognise a string from the object
    // itself.
    EXPECT_EQ(asPropertyList(static_cast<const pf::Object&>(*string)).get(), string.get());
}

// A tree the writer would refuse raises the writer's error, rather than running out of stack.
TEST(PropertyListConversion, ACycleOrATreeTooDeepRaisesTheWritersError)
{
    auto cyclicArray = pf::MutableArray::make();
    cyclicArray->addObject(cyclicArray);
    auto cyclicDictionary = pf::MutableDictionary::make();
    // This loop takes two steps, dictionary to array to dictionary, so a check of direct members
    // alone would not find it.
    cyclicDictionary->setObject(pf::Array::make({cyclicDictionary}), "self");
    pf::Ref<pf::Object> deep = pf::Number::withInt(1);
    // With <= the loop runs once more than the limit, wrapping the number in one array too many. A
    // limit of 3 would give four nested arrays.
    for (unsigned level = 0; level <= pf::PropertyListMaximumDepth; ++level)
        deep = pf::Array::make({deep});
    const std::pair<const char*, pf::Ref<pf::Object>> cases[] = {{"an array in itself", cyclicArray},
        {"a dictionary in itself", cyclicDictionary}, {"too deep", deep}};
    for (const auto& [what, tree] : cases) {
        std::string written;
        // The writer goes first and its reason is recorded, so the conversion is held to the
        // writer's wording and not to a text repeated here.
        try {
            pf::propertyListText(*tree);
        } catch (const pf::Exception& error) {
            written = error.reason();
        }
        try {
            asPropertyList(*tree);
            // This failure does not return from the test, so the remaining cases still run and the
            // clean-up after the loop is reached.
            ADD_FAILURE() << what << " converted";
        } catch (const pf::Exception& error) {
            EXPECT_EQ(error.name(), pf::InvalidArgumentException) << what;
            EXPECT_EQ(error.reason(), written) << what;
        }
    }
    // Emptying both containers breaks the loops, so neither still holds itself when the test ends.
    cyclicArray->removeAllObjects();
    cyclicDictionary->removeAllObjects();
}

TEST(PropertyListConversion, NumbersAndPersistentObjectsAreConverted)
{
    auto shape = ZGObject::fromDictionary<Shape>(nilDictionary());
    shape->locked = true;
    auto kept = pf::String::make("kept");
    auto array = pf::Array::make({kept, pf::Number::withInt(3), shape});
    auto converted = asPropertyList(*array);
    // One element that needs converting is enough to produce a new array, but elements that need
    // nothing, like kept, are carried over as the same objects.
    ASSERT_NE(converted.get(), array.get());
    EXPECT_EQ(converted->objectAtIndex(0), kept.get());
    EXPECT_TRUE(converted->objectAtIndex(1)->isEqual(*pf::String::make("3")));
    EXPECT_TRUE(converted->objectAtIndex(2)->isEqual(*shape->archiveDictionary()));

    auto dictionary = pf::MutableDictionary::make({{"a", kept}, {"n", pf::Number::withDouble(2.5)}});
    auto convertedDictionary = asPropertyList(*dictionary);
    ASSERT_NE(convertedDictionary.get(), dictionary.get());
    // A mutable dictionary that has to be rebuilt is still mutable afterwards.
    EXPECT_TRUE(dynamic_cast<pf::MutableDictionary*>(convertedDictionary.get()));
    EXPECT_EQ(convertedDictionary->objectForKey("a"), kept.get());
    EXPECT_TRUE(convertedDictionary->objectForKey("n")->isEqual(*pf::String::make("2.5")));

    // Deep inside nested collections too.
    auto nested = pf::Array::make({pf::Dictionary::make({{"x", pf::Array::make({pf::Number::withInt(1)})}})});
    // The only number sits in the innermost array, so its replacement must be carried outwards
    // through the dictionary to the outer array.
    EXPECT_EQ(pf::propertyListText(*asPropertyList(*nested)),
        "(\n    {\n        x = (\n            1\n        );\n    }\n)");
}

TEST(PropertyListConversion, AnObjectThatCannotBeConvertedRaises)
{
    auto array = pf::Array::make({pf::String::make("a"), pf::MutableSet::make()});
    try {
        asPropertyList(*array);
        FAIL() << "expected a raise";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), pf::InvalidArgumentException);
        // The reason names the class of the offending element, not that of the array passed in.
        EXPECT_EQ(e.reason(), "Cannot convert object of class MutableSet to property list");
    }
}

} // namespace
