/*
 * Pins down the root class: deletion through a base pointer, its default answers, virtual copying,
 * and the file output calls with their return codes. The output calls answer 0 normally and 4 when
 * a required pointer is null.
 */
#include "gr/GRObject.h"

#include "gr/GRDList.h"
#include "gr/plain/GRObject.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Probe : GRObject {
    explicit Probe(bool* destroyed)
        : destroyed(destroyed)
    {
    }
    // Writes through the pointer given at construction, so the flag must outlive the object.
    ~Probe() override { *destroyed = true; }
    bool* destroyed;
};

TEST(GRObject, DeletingThroughTheRootRunsTheDerivedDestructor)
{
    bool destroyed = false;
    GRObject* object = new Probe(&destroyed);
    delete object;
    EXPECT_TRUE(destroyed);
}

TEST(GRObject, DiscardingADependentDeletesIt)
{
    // The object has to come from new, because discarding it deletes it.
    bool destroyed = false;
    (new Probe(&destroyed))->discardDependentObject();
    EXPECT_TRUE(destroyed);
}

TEST(GRObject, RootAnswersNothing)
{
    GRObject object;
    EXPECT_EQ(object.pSubjectView(), nullptr);
    EXPECT_EQ(object.pNavigator(), nullptr);
    EXPECT_EQ(object.isCopyDependent(), 0);
}

TEST(GRObject, VCopyThroughABasePointerCopiesTheDerivedClass)
{
    // 0x10 is only a recognisable pointer value to compare; the test does not read through it.
    GRObject* source = new GRDListOb(reinterpret_cast<GRObject*>(0x10));
    GRObject* target = new GRDListOb;
    target->vCopyConstructor(source);
    EXPECT_EQ(static_cast<GRDListOb*>(target)->pObject(), reinterpret_cast<GRObject*>(0x10));
    // A null source leaves the target as it was.
    target->vCopy(nullptr);
    EXPECT_EQ(static_cast<GRDListOb*>(target)->pObject(), reinterpret_cast<GRObject*>(0x10));
    delete source;
    delete target;
}

TEST(GRObject, FastFileOutputWritesTextUnchanged)
{
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // Used as a printf format, the percent signs would be altered or read missing arguments.
    EXPECT_EQ(GRObject::fastFileOutput(stream, "100% %d done"), 0);
    // A stream must be repositioned between writing and reading.
    std::rewind(stream);
    char buffer[64] = {};
    ASSERT_NE(std::fgets(buffer, sizeof buffer, stream), nullptr);
    EXPECT_EQ(std::string(buffer), "100% %d done");
    EXPECT_EQ(GRObject::fastFileOutput(nullptr, "x"), 4);
    EXPECT_EQ(GRObject::fastFileOutput(stream, nullptr), 4);
    std::fclose(stream);
}

TEST(GRObject, FileOutputWritesNoFile)
{
    const auto path = std::filesystem::temp_directory_path() / "gr-trace-probe.trc";
    // A leftover from an earlier run would make the existence check below fail wrongly.
    std::filesystem::remove(path);
    GRObject object;
    EXPECT_EQ(object.fileOutput(path.c_str(), "message", "a"), 0);
    EXPECT_EQ(fileOutput(&object, path.c_str(), "message"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(fileOutput(nullptr, path.c_str(), "message"), 4);
    EXPECT_EQ(pSubjectView(nullptr), nullptr);
}

} // namespace
