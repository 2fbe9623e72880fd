#include <algorithm>
#include <array>
#include <pf/FileManager.h>
#include <pf/Image.h>
#include <pf/PS.h>
#include <pf/Path.h>
#include <pf/Workspace.h>

// The platform's file icons, drawn once each: 48 points square, a picture per kind of file.
namespace pf {

namespace {

enum class IconKind { Document, Text, Image, Sound, Application, Folder, Count };

constexpr std::array<std::string_view, 5> SoundTypes{"snd", "au", "wav", "aiff", "aif"};
constexpr std::array<std::string_view, 3> TextTypes{"txt", "text", "rtf"};

template <std::size_t N> bool isOneOf(const std::string& type, const std::array<std::string_view, N>& types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

IconKind kindOf(const std::string& path)
{
    if (!FileManager::fileExists(path))
        return IconKind::Document;
    if (FileManager::isDirectory(path))
        return IconKind::Folder;
    std::string type = pathExtension(path);
    const auto& imageTypes = Image::imageFileTypes();
    if (std::find(imageTypes.begin(), imageTypes.end(), type) != imageTypes.end())
        return IconKind::Image;
    if (isOneOf(type, SoundTypes))
        return IconKind::Sound;
    if (isOneOf(type, TextTypes))
        return IconKind::Text;
    if (FileManager::isExecutable(path))
        return IconKind::Application;
    return IconKind::Document;
}

// A white page with its upper right corner folded.
void drawPage()
{
    ps::newpath();
    ps::moveto(10, 4);
    ps::lineto(38, 4);
    ps::lineto(38, 34);
    ps::lineto(28, 44);
    ps::lineto(10, 44);
    ps::closepath();
    ps::gsave();
    ps::setgray(gray::White);
    ps::fill();
    ps::grestore();
    ps::setgray(gray::Black);
    ps::setlinewidth(1);
    ps::stroke();
    ps::newpath();
    ps::moveto(28, 44);
    ps::lineto(28, 34);
    ps::lineto(38, 34);
    ps::stroke();
}

void drawIcon(IconKind kind)
{
    switch (kind) {
    case IconKind::Folder:
        ps::setrgbcolor(0.95f, 0.8f, 0.35f);
        ps::rectfill(4, 8, 40, 28);
        ps::rectfill(4, 36, 16, 4);
        ps::setgray(gray::Black);
        ps::rectstroke(4, 8, 40, 28);
        return;
    case IconKind::Application:
        ps::setrgbcolor(0.2f, 0.35f, 0.75f);
        ps::rectfill(6, 6, 36, 36);
        ps::setgray(gray::White);
        ps::newpath();
        ps::moveto(14, 12);
        ps::lineto(34, 12);
        ps::lineto(24, 36);
        ps::closepath();
        ps::fill();
        return;
    default:
        break;
    }
    drawPage();
    switch (kind) {
    case IconKind::Text:
        for (float y = 12; y <= 32; y += 5)
            ps::rectfill(14, y, 18, 1);
        break;
    case IconKind::Image:
        ps::setrgbcolor(0.3f, 0.6f, 0.3f);
        ps::newpath();
        ps::moveto(13, 9);
        ps::lineto(23, 24);
        ps::lineto(35, 9);
        ps::closepath();
        ps::fill();
        ps::setrgbcolor(0.9f, 0.6f, 0.1f);
        ps::newpath();
        ps::arc(30, 27, 4, 0, 360);
        ps::fill();
        break;
    case IconKind::Sound:
        ps::newpath();
        ps::arc(20, 14, 4, 0, 360);
        ps::fill();
        ps::rectfill(23, 14, 1.5f, 18);
        ps::rectfill(23, 30, 7, 2);
        break;
    default:
        break;
    }
}

Ref<Image> makeIcon(IconKind kind)
{
    Ref<Image> icon = Image::make({48, 48});
    icon->lockFocus();
    ps::gsave();
    drawIcon(kind);
    ps::grestore();
    icon->unlockFocus();
    return icon;
}

} // namespace

Ref<Image> Workspace::iconForFile(const std::string& path)
{
    static std::array<Ref<Image>, static_cast<std::size_t>(IconKind::Count)> icons;
    Ref<Image>& icon = icons[static_cast<std::size_t>(kindOf(path))];
    if (!icon)
        icon = makeIcon(kindOf(path));
    return icon;
}

} // namespace pf
