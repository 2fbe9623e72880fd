/*
 * Ties a line to a graphic and a vertex and keeps the type of the line end and a position with
 * them. Archives name both partners by unique ID, and the canvas's identifier map calls back with
 * each object once it is known, which can be after the connection was made.
 */
#include "FiniteNumbers.h"

#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCConnection.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>

namespace {

// The index of a name is the end type's value, so "Dot" is 3. Archives use these names, so
// reordering or renaming them changes how stored lines are read.
constexpr std::string_view EndTypeNames[]
    = {"None", "Arrow", "Two Arrow", "Dot", "Hollow Arrow", "Solid Dot", "Solid Diamond", "Hollow Diamond"};

} // namespace

PF_DEFINE_CLASS(ZCConnection, ZGObject);

std::span<const std::string_view> ZCConnection::endTypeStringTable()
{
    return EndTypeNames;
}

pf::Ref<ZCConnection> ZCConnection::connectionWithLineGraphic(ZCLineGraphic& line, const pf::Dictionary& d)
{
    pf::Ref<ZCConnection> connection = pf::make<ZCConnection>();
    connection->initWithGraphic(nullptr, line, nullptr, d);
    return connection;
}

pf::Ref<ZCConnection> ZCConnection::connectionWithGraphic(ZCGraphic* g, ZCLineGraphic& line, ZCVertex* v)
{
    pf::Ref<ZCConnection> connection = pf::make<ZCConnection>();
    connection->initWithGraphic(g, line, v, nilDictionary());
    return connection;
}

void ZCConnection::initWithGraphic(ZCGraphic* g, ZCLineGraphic& line, ZCVertex* v, const pf::Dictionary& d)
{
    m_graphic = g;
    m_lineGraphic = &line;
    m_vertex = v;
    m_endType = enumForKey(d, "endType", EndTypeNames, 0);
    int gid = intForKey(d, "graphicID", -1);
    int vid = intForKey(d, "vertexID", -1);
    m_position = zc::finiteFloatForKey(d, "position", -1.0f);
    ZCCanvas* canvas = line.canvas();
    // Without a canvas there is no map to ask: stored IDs are not looked up, and both partners
    // stay as they were passed in.
    if (!canvas)
        return;
    ZGObjectIdentifier& map = canvas->objectIdentifier();
    // The map holds the connection weakly: a connection released before its target turns up is
    // never called back.
    if (gid != -1)
        map.objectForIdentifier(gid, *this,
            [this](pf::Object& found) { setGraphicDuringRead(dynamic_cast<ZCGraphic*>(&found)); });
    if (vid != -1)
        map.objectForIdentifier(
            vid, *this, [this](pf::Object& found) { setVertexDuringRead(dynamic_cast<ZCGraphic*>(&found)); });
}

pf::Ref<pf::MutableDictionary> ZCConnection::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::withCapacity(4);
    setEnum(*d, m_endType, "endType", EndTypeNames, 0);
    setInt(*d, m_graphic ? m_graphic->uniqueID() : -1, "graphicID", -1);
    setInt(*d, m_vertex ? m_vertex->uniqueID() : -1, "vertexID", -1);
    setFloat(*d, m_position, "position", -1.0f);
    return d;
}

// m_vertex may hold a graphic of another kind, since the lookup accepts any ZCGraphic; the result
// is then null.
ZCVertex* ZCConnection::vertex() const
{
    return dynamic_cast<ZCVertex*>(m_vertex.get());
}

// Compares identity, so it is also true when neither partner is set.
bool ZCConnection::isConnectionToVertex() const
{
    return m_graphic.get() == m_vertex.get();
}
