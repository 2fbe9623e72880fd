/*
 * Measures how the time to open a saved attachment document grows with the number of residents in
 * it. One fixture, made on first use and kept for later runs, builds and saves a document for each
 * resident count asked of it and hands back the path. The benchmark fetches that path before its
 * loop, so building and saving stay out of the time, and then reads the file over and over.
 */
#include "ScratchFolder.h"

#include <ZeltFolio/ZDAttachmentDocument.h>
#include <ZeltFolio/ZDFileResident.h>
#include <benchmark/benchmark.h>
#include <map>
#include <pf/Class.h>
#include <pf/FileManager.h>
#include <pf/Format.h>
#include <stdexcept>
#include <string>

namespace {

class FilesDocument : public ZDAttachmentDocument {
public:
    PF_CLASS();
    static std::vector<std::string> extensionsArray() { return {"files"}; }
};

PF_DEFINE_CLASS(FilesDocument, ZDAttachmentDocument);

// A scratch folder with defaults of its own, holding one saved document per count of residents,
// each resident with one client.
struct Fixture : ScratchFolder<FilesDocument> {
    Fixture()
    {
        source = directory + "/source.txt";
        pf::FileManager::createFile(source, "the bytes of one attached file");
    }

    const std::string& documentWith(int residents)
    {
        auto found = paths.find(residents);
        if (found != paths.end())
            return found->second;
        pf::Ref<FilesDocument> document = ZDDocument::document<FilesDocument>();
        for (int i = 0; i < residents; ++i) {
            // Each resident is an object of its own on the same source path, so one small file
            // serves any count.
            pf::Ref<ZDFileResident> resident = pf::make<ZDFileResident>();
            resident->initWithPath(source, ZDAttachmentResidentType, *document->attachmentManager());
            resident->retainReference();
        }
        std::string path = pf::format("%s/with%d.files", directory, residents);
        if (!saveThroughPanel(*document, path))
            throw std::runtime_error("the document was not saved");
        document->closeDocument(nullptr);
        // Recorded only after a save that worked, so a count that failed is built again on the
        // next call. Entries of a std::map stay put as others are added, which keeps returned
        // references good.
        return paths[residents] = path;
    }

    std::string source;
    std::map<int, std::string> paths;
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// Opening restores every resident, which finds its file in the tree by name.
void BM_OpenDocumentWithResidents(benchmark::State& state)
{
    const int residents = static_cast<int>(state.range(0));
    const std::string& path = fixture().documentWith(residents);
    for (auto _ : state) {
        pf::Ref<FilesDocument> read = ZDDocument::documentWithContentsOfFile<FilesDocument>(path);
        if (!read || read->attachmentManager()->attachments().size() != static_cast<std::size_t>(residents))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(read.get());
    }
    // Gives the fit requested by Complexity() its N; the sizes rise fourfold from 250 to 4000.
    state.SetComplexityN(residents);
}
BENCHMARK(BM_OpenDocumentWithResidents)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
