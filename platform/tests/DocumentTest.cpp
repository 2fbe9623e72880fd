/*
 * Draws small documents through contexts made by pf::CairoContext, finishes them into data and
 * checks the result, partly by its own text and partly by giving it to Ghostscript. The ps
 * functions draw into the context that a Focus object has made current, so the drawing stands in a
 * block that ends before finishDocument is called. The data goes through a scratch directory
 * because gs reads it from a path. A bitmap context is the contrast: it counts as a screen and
 * refuses pages.
 */
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <pf/CairoContext.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <testsupport/ScratchDirectory.h>

namespace {

namespace ps = pf::ps;

std::string run(const std::string& command)
{
    std::string output;
    // The pointer closes the pipe with pclose when the function ends. If popen fails it is null,
    // the loop is skipped and the answer is an empty string.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 256> buffer;
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()))
        output += buffer.data();
    return output;
}

void write(const std::string& path, const pf::Data& data)
{
    std::ofstream(path, std::ios::binary)
        .write(data.view().data(), static_cast<std::streamsize>(data.length()));
}

TEST(Document, EPSReadsBackWithTheBoxItsInkCovers)
{
    auto context = pf::CairoContext::forDocument(pf::DocumentFormat::EPS, {200, 100});
    EXPECT_EQ(context->destination(), pf::Destination::EPS);
    EXPECT_FALSE(context->isDrawingToScreen());
    {
        pf::GraphicsContext::Focus focus(*context);
        ps::setgray(pf::gray::DarkGray);
        ps::rectfill(20, 10, 100, 50);
        ps::setfont(*pf::Font::named("Helvetica", 12));
        ps::moveto(30, 70);
        ps::show("EPS");
    }
    auto eps = context->finishDocument();
    std::string text(eps->view());
    EXPECT_TRUE(text.starts_with("%!PS-Adobe-3.0 EPSF-3.0"));
    EXPECT_NE(text.find("%%BoundingBox: 0 0 200 100"), std::string::npos) << "the page is the box";

    ScratchDirectory scratch;
    write(scratch / "picture.eps", *eps);
    auto box = run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox " + (scratch / "picture.eps") + " 2>&1");
    auto at = box.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << box;
    double llx, lly, urx, ury;
    // Four percent signs in the format match the two in the output, as sscanf reads a doubled sign
    // as one.
    ASSERT_EQ(
        std::sscanf(box.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &llx, &lly, &urx, &ury), 4);
    // The left, lower and right edges come from the rectangle: 20, 10 and 20 + 100 = 120. Its top
    // is only at 60, so the text sets the upper edge.
    EXPECT_NEAR(llx, 20, 0.5);
    EXPECT_NEAR(lly, 10, 0.5);
    EXPECT_NEAR(urx, 120, 0.5);
    // The capitals of 12-point Helvetica reach 0.729 em above their baseline.
    EXPECT_NEAR(ury, 70 + 0.729 * 12, 0.5);
}

TEST(Document, PostScriptAndPDFHoldTheirPages)
{
    for (auto format : {pf::DocumentFormat::PostScript, pf::DocumentFormat::PDF}) {
        SCOPED_TRACE(static_cast<int>(format));
        auto context = pf::CairoContext::forDocument(format, {612, 792});
        EXPECT_EQ(context->destination(), pf::Destination::Printer);
        {
            pf::GraphicsContext::Focus focus(*context);
            ps::rectfill(72, 72, 100, 100);
            // One showPage gives two pages, since finishDocument also keeps the page still open.
            context->showPage();
            context->setPageSize({792, 612});
            ps::rectfill(72, 72, 100, 100);
        }
        auto document = context->finishDocument();
        ScratchDirectory scratch;
        write(scratch / "document", *document);
        auto pages = run("gs -q -dNODISPLAY -dSAFER -dNOSAFER -c '(" + (scratch / "document")
            + ") (r) file runpdfbegin pdfpagecount = quit' 2>/dev/null");
        if (format == pf::DocumentFormat::PDF)
            EXPECT_EQ(pages, "2\n");
        else
            EXPECT_NE(document->view().find("%%Pages: 2"), std::string::npos);
        EXPECT_THROW(context->finishDocument(), pf::Exception);
    }
}

TEST(Document, BitmapsHaveNoPages)
{
    auto bitmap = pf::BitmapImageRep::make(4, 4);
    auto context = pf::CairoContext::forBitmap(*bitmap);
    EXPECT_TRUE(context->isDrawingToScreen());
    EXPECT_THROW(context->showPage(), pf::Exception);
}

} // namespace
