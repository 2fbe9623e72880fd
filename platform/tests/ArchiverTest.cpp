#include <gtest/gtest.h>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Class.h>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Date.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Number.h>
#include <pf/Set.h>
#include <pf/String.h>

namespace {

// A style-like object with typed values, a shared colour list, a back pointer and a conditional link.
class Style : public pf::Object {
public:
    PF_CLASS();

    void encodeWithCoder(pf::Coder& coder) const override
    {
        coder.encodeInt(width);
        coder.encodeFloat(alpha);
        coder.encodeBool(framed);
        coder.encodeRect(bounds);
        coder.encodeString(name);
        coder.encodeObject(colours.get());
        coder.encodeObject(owner.get());
        coder.encodeConditionalObject(peer);
    }
    void initWithCoder(pf::Coder& coder) override
    {
        version = coder.versionForClassName("TestArchivedStyle");
        width = coder.decodeInt32();
        alpha = coder.decodeFloat();
        framed = coder.decodeBool();
        bounds = coder.decodeRect();
        name = coder.decodeString();
        colours = coder.decodeObjectOf<pf::Array>();
        owner = coder.decodeObjectOf<Style>();
        peer = coder.decodeObjectOf<Style>().get();
    }

    int width{0};
    float alpha{0};
    bool framed{false};
    pf::Rect bounds;
    std::string name;
    pf::Ref<pf::Array> colours;
    pf::Ref<Style> owner;
    Style* peer{nullptr};
    int version{-1};
};

pf::Class& Style::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define<Style>("TestArchivedStyle", pf::Object::classObject());
        c.setVersion(2);
        return c;
    }();
    return defined;
}

TEST(Archiver, RoundTripsValuesSharingAndVersions)
{
    auto colours = pf::Array::make({pf::String::make("red"), pf::Number::withFloat(0.1f),
        pf::Data::withString("\x00\xff"), pf::Date::withTimeIntervalSince1970(12.5),
        pf::Set::make({pf::Number::withUnsignedInt(UINT64_MAX)})});
    auto first = pf::make<Style>();
    first->width = -3;
    first->alpha = 1.0f / 3.0f;
    first->framed = true;
    first->bounds = pf::makeRect(1.5f, -2, 72, 0.1f);
    first->name = "line \"style\"\n";
    first->colours = colours;
    auto second = pf::make<Style>();
    second->colours = colours;
    second->owner = first;
    auto root = pf::MutableDictionary::make({{"first", first}, {"second", second}});

    auto read = pf::dynamicCast<pf::Dictionary>(
        pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*root)));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isMemberOf(pf::MutableDictionary::classObject()));
    auto* a = read->objectForKeyAs<Style>("first");
    auto* b = read->objectForKeyAs<Style>("second");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, -3);
    EXPECT_EQ(a->alpha, 1.0f / 3.0f);
    EXPECT_TRUE(a->framed);
    EXPECT_EQ(a->bounds, first->bounds);
    EXPECT_EQ(a->name, first->name);
    EXPECT_EQ(a->version, 2);
    EXPECT_TRUE(a->colours->isEqual(*colours));
    EXPECT_EQ(a->colours.get(), b->colours.get());
    EXPECT_EQ(b->owner.get(), a);
}

TEST(Archiver, CyclesComeBackAsTheSameObjects)
{
    auto a = pf::make<Style>();
    auto b = pf::make<Style>();
    a->owner = b;
    b->owner = a;
    auto read = pf::dynamicCast<Style>(pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*a)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->owner->owner.get(), read.get());
    read->owner->owner = nullptr;
    b->owner = nullptr;
}

TEST(Archiver, ConditionalObjectsNeedAnUnconditionalReference)
{
    auto kept = pf::make<Style>();
    auto dropped = pf::make<Style>();
    auto holder = pf::make<Style>();
    holder->owner = kept;
    holder->peer = kept.get();
    kept->peer = dropped.get();
    auto read = pf::dynamicCast<Style>(pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*holder)));
    EXPECT_EQ(read->peer, read->owner.get());
    EXPECT_EQ(read->owner->peer, nullptr);
}

TEST(Archiver, BadDataRaisesInvalidArgument)
{
    auto archived = pf::archivedDataWithRootObject(*pf::make<Style>());
    std::string_view valid = archived->view();
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text(valid);
        auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return pf::Data::withString(text.replace(at, from.size(), to));
    };
    const pf::Ref<pf::Data> cases[] = {
        pf::Data::withString("not an archive {"),
        pf::Data::withString("( a, b )"),
        replaced("class = TestArchivedStyle", "class = NoSuchClassAnywhere"),
        replaced("i:0", "s:0"),
        replaced("i:0", "i:zero"),
        replaced("root = \"@1\"", "root = \"@9\""),
        replaced("values = (", "values = ( \"i:1\" ); other = ("),
        replaced("archive = pf.archive", "archive = other"),
    };
    for (auto& data : cases) {
        SCOPED_TRACE(data->view());
        try {
            pf::unarchiveObjectWithData(*data);
            ADD_FAILURE() << "no exception";
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), pf::InvalidArgumentException);
            EXPECT_TRUE(e.reason().starts_with("Cannot unarchive")) << e.reason();
        }
    }
}

TEST(Archiver, ObjectsWithoutCodingRaise)
{
    class Plain : public pf::Object { };
    auto array = pf::Array::make({pf::make<Plain>()});
    EXPECT_THROW(pf::archivedDataWithRootObject(*array), pf::Exception);
}

TEST(Archiver, ColoursOfEverySpaceComeBackEqual)
{
    auto colors = pf::Array::make({pf::Color::calibratedWhite(0.25f, 0.5f), pf::Color::deviceWhite(1, 1),
        pf::Color::calibratedRGB(0.1f, 0.2f, 0.3f, 1), pf::Color::deviceRGB(1, 0, 0.5f, 0.75f),
        pf::Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 1)});
    auto read = pf::unarchiveObjectWithData(*pf::archivedDataWithRootObject(*colors));
    EXPECT_TRUE(read->isEqual(*colors)) << read->description();
}

} // namespace
