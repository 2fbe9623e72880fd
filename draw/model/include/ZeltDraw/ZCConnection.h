#pragma once

#include <ZeltBase/ZGObject.h>
#include <cstdint>
#include <pf/Weak.h>
#include <span>
#include <string_view>

class ZCGraphic;
class ZCLineGraphic;
class ZCVertex;

// One end of a line in the older archive form: the graphic or vertex the end was attached to, its
// decoration and its position. It lives from the line's reading to its wake-up, which turns it into
// the end vertex's attachment.
class ZCConnection : public ZGObject {
public:
    PF_CLASS();

    static std::span<const std::string_view> endTypeStringTable();

    // Reads the record; its identifiers resolve through the line's canvas as soon as they are
    // registered there. A connection released before that is forgotten by the identifier map.
    static pf::Ref<ZCConnection> connectionWithLineGraphic(ZCLineGraphic&, const pf::Dictionary&);
    static pf::Ref<ZCConnection> connectionWithGraphic(ZCGraphic*, ZCLineGraphic&, ZCVertex*);
    void initWithGraphic(ZCGraphic*, ZCLineGraphic&, ZCVertex*, const pf::Dictionary&);
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;

    ZCGraphic* graphic() const { return m_graphic.get(); }
    ZCVertex* vertex() const;
    ZCLineGraphic* lineGraphic() const { return m_lineGraphic.get(); }
    int endType() const { return m_endType; }
    float position() const { return m_position; }
    bool isConnectionToCenter() const { return m_position == -1.0f; }
    // Also when neither was given.
    bool isConnectionToVertex() const;

    void setGraphicDuringRead(ZCGraphic* g) { m_graphic = g; }
    void setVertexDuringRead(ZCGraphic* v) { m_vertex = v; }

private:
    pf::Weak<ZCLineGraphic> m_lineGraphic;
    pf::Ref<ZCGraphic> m_graphic;
    pf::Ref<ZCGraphic> m_vertex;
    int m_endType{0};
    float m_position{-1.0f};
};
