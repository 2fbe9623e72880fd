#include "Localized.h"
#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCGrid.h>
#include <algorithm>
#include <cmath>
#include <pf/Class.h>
#include <pf/Dictionary.h>

namespace {

pf::Ref<pf::Color> defaultGridColor()
{
    return pf::Color::calibratedWhite(0.83333f, 1.0f);
}

float snap(float v, float unit)
{
    return std::floor(v / unit + 0.5f) * unit;
}

} // namespace

pf::Class& ZCGrid::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCGrid>("ZCGrid", ZGObject::classObject());
        c.setVersion(1);
        return c;
    }();
    return defined;
}

const pf::Class& ZCGrid::objectClass() const
{
    return classObject();
}

ZCGrid::ZCGrid()
    : m_color(defaultGridColor())
{
}

void ZCGrid::initWithDictionary(const pf::Dictionary& dictionary)
{
    ZGObject::initWithDictionary(dictionary);
    m_enabled = boolForKey(dictionary, "enabled", true);
    m_inFront = boolForKey(dictionary, "inFront", false);
    m_spacing = floatForKey(dictionary, "width", 9.0f);
    pf::Ref<pf::Color> fallback = defaultGridColor();
    m_color = colorForKey(dictionary, "color", fallback.get());
    if (dictionary.objectForKey("vVisible")) {
        m_hVisible = boolForKey(dictionary, "hVisible", false);
        m_vVisible = boolForKey(dictionary, "vVisible", false);
    } else {
        m_hVisible = m_vVisible = boolForKey(dictionary, "visible", false);
    }
}

pf::Ref<pf::MutableDictionary> ZCGrid::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = pf::MutableDictionary::withCapacity(6);
    setBool(*dictionary, m_enabled, "enabled", true);
    setBool(*dictionary, m_inFront, "inFront", false);
    setFloat(*dictionary, m_spacing, "width", 9.0f);
    pf::Ref<pf::Color> fallback = defaultGridColor();
    setColor(*dictionary, m_color.get(), "color", fallback.get());
    return dictionary;
}

void ZCGrid::setGridSpacing(float spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = std::clamp(spacing, 4.0f, 100.0f);
}

pf::Point ZCGrid::gridPoint(pf::Point p) const
{
    return {snap(p.x, m_spacing), snap(p.y, m_spacing)};
}

pf::Size ZCGrid::gridSize(pf::Size z) const
{
    return {snap(z.width, m_spacing), snap(z.height, m_spacing)};
}

pf::Rect ZCGrid::gridRect(const pf::Rect& r) const
{
    return {gridPoint(r.origin), gridSize(r.size)};
}

pf::Point ZCGrid::grid(pf::Point p) const
{
    return m_enabled ? gridPoint(p) : p;
}

pf::Point ZCGrid::halfGridPoint(pf::Point p) const
{
    float half = halfGridSpacing();
    return {snap(p.x, half), snap(p.y, half)};
}

pf::Size ZCGrid::halfGridSize(pf::Size z) const
{
    float half = halfGridSpacing();
    return {snap(z.width, half), snap(z.height, half)};
}

pf::Rect ZCGrid::halfGridRect(const pf::Rect& r) const
{
    return {halfGridPoint(r.origin), halfGridSize(r.size)};
}

pf::Point ZCGrid::halfGrid(pf::Point p) const
{
    return m_enabled ? halfGridPoint(p) : p;
}

void ZCGrid::copyValuesFrom(const pf::Object& source)
{
    const auto& grid = dynamic_cast<const ZCGrid&>(source);
    if (grid.m_spacing == m_spacing && grid.m_enabled == m_enabled)
        return;
    setGridEnabled(grid.m_enabled);
    setGridSpacing(grid.m_spacing);
    if (m_delegate)
        m_delegate->gridDidChange(*this);
}

std::string ZCGrid::undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return localized("Undo Grid Change");
}

std::string ZCGrid::redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return localized("Redo Grid Change");
}
