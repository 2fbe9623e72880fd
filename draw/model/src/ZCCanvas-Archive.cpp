/*
 * Reads a canvas from a dictionary or a coder and writes it in both forms. From a dictionary, the
 * graphics are all created first and woken afterwards, since one may need another that comes
 * later. Waking works through a queue in which a graphic that cannot wake yet is put back and
 * tried again, until the queue is empty or a whole round brings no progress. The coder form
 * decodes the graphics as one list and only attaches them to the canvas.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObjectIdentifier.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <algorithm>
#include <pf/Archiver.h>
#include <pf/Array.h>
#include <pf/Assertion.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Log.h>
#include <pf/UserDefaults.h>

namespace {

// A stored count below 1 would give the canvas no area at all, and one beyond the canvas's bound
// cannot be right: drawing and sizing its view would not end. Either is read as the default.
int pageCount(int stored, const char* key)
{
    // Only a count that is too large is logged. One below 1 becomes 1 silently, and MaxPages
    // itself is still accepted.
    if (stored > ZCCanvas::MaxPages)
        pf::log("The canvas's %s of %d cannot be right: it is read as 1.", key, stored);
    return stored < 1 || stored > ZCCanvas::MaxPages ? 1 : stored;
}

} // namespace

void ZCCanvas::initWithDictionary(const pf::Dictionary& dictionary)
{
    pf::Ref<ZGObjectIdentifier> map = ZGObjectIdentifier::objectIdentifierWithDictionary(dictionary);
    initWithObjectIdentifier(*map, dictionary, map.get());
}

void ZCCanvas::initWithObjectIdentifier(ZGObjectIdentifier& map, const pf::Dictionary& dictionary)
{
    initWithObjectIdentifier(map, dictionary, &map);
}

void ZCCanvas::initWithObjectIdentifier(
    ZGObjectIdentifier& map, const pf::Dictionary& dictionary, ZGObjectIdentifier* context)
{
    // With no context, or with the canvas's own map as context, graphics are created directly on
    // this canvas. With a foreign context they are created without a canvas, so they cannot reach
    // this canvas's map while they are being read; they get the canvas right after.
    bool shared = !context || context == &map;
    ZGObject::initWithDictionary(dictionary);
    m_objectIdentifier = &map;
    m_palette = boolForKey(dictionary, "palette", false);
    m_verticalPages = pageCount(intForKey(dictionary, "verticalPages", 1), "verticalPages");
    m_horizontalPages = pageCount(intForKey(dictionary, "horizontalPages", 1), "horizontalPages");
    pf::Ref<pf::Font> userFont = pf::Font::userFont(pf::UserDefaults::standard().floatForKey("NSFontSize"));
    m_defaultFont = fontForKey(dictionary, "defaultFont", userFont.get());
    m_grid = pf::make<ZCGrid>();
    m_grid->initWithDictionary(dictionary);
    m_grid->setDelegate(this);
    m_graphics = pf::make<ZCGraphicsList>();

    if (auto* graphics = dynamic_cast<pf::Array*>(dictionary.objectForKey("graphics"))) {
        // An entry that is not a dictionary, has no known class or yields no graphic is skipped,
        // so the rest of the drawing still loads.
        for (std::size_t i = 0; i < graphics->count(); ++i) {
            auto* element = graphics->objectAtIndexAs<pf::Dictionary>(i);
            if (!element)
                continue;
            const pf::Class* graphicClass = ZCGraphic::classForDictionary(*element);
            if (!graphicClass)
                continue;
            pf::Ref<ZCGraphic> graphic
                = ZCGraphic::graphicOfClass(*graphicClass, shared ? this : nullptr, false, *element);
            if (!graphic)
                continue;
            if (!shared)
                graphic->setCanvas(this);
            m_graphics->addObject(*graphic);
        }
    }
    if (m_graphics->count()) {
        std::vector<pf::Ref<ZCGraphic>> graphics = m_graphics->array();
        wakeGraphics(&graphics, context ? *context : map);
        for (const pf::Ref<ZCGraphic>& graphic : graphics)
            graphic->setCanvas(this);
    }
}

// The page size is not among the entries set here; encodeWithCoder() does store it.
pf::Ref<pf::MutableDictionary> ZCCanvas::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = ZGObject::archiveDictionary();
    setBool(*dictionary, m_palette, "palette", false);
    if (m_defaultFont)
        setFont(*dictionary, *m_defaultFont, "defaultFont");
    std::vector<pf::Ref<pf::Object>> graphics;
    graphics.reserve(m_graphics->count());
    for (const pf::Ref<ZCGraphic>& graphic : m_graphics->array())
        graphics.emplace_back(graphic->archiveDictionary());
    dictionary->setObject(pf::Array::make(std::move(graphics)), "graphics");
    setInt(*dictionary, m_verticalPages, "verticalPages", 1);
    setInt(*dictionary, m_horizontalPages, "horizontalPages", 1);
    // The grid and the map put their entries beside the canvas's own instead of under a key, which
    // is why reading hands each of them the whole dictionary. Their keys must therefore differ
    // from those used above.
    dictionary->addEntriesFromDictionary(*m_grid->archiveDictionary());
    dictionary->addEntriesFromDictionary(*m_objectIdentifier->archiveDictionary());
    return dictionary;
}

// A list starts a new queue, which must not happen while a loop is running. Null goes on with
// whatever is queued and returns at once if nothing is.
void ZCCanvas::wakeGraphics(const std::vector<pf::Ref<ZCGraphic>>* graphics, ZGObjectIdentifier& map)
{
    if (graphics) {
        pf::assertion(!m_waking, "Nested awake loops detected!");
        m_awakeQueue.assign(graphics->begin(), graphics->end());
        m_waiting.clear();
        for (const pf::Ref<ZCGraphic>& graphic : m_awakeQueue)
            m_waiting.insert(graphic.get());
    } else if (m_awakeQueue.empty()) {
        return;
    }
    // However the loop ends, the queue goes with it: the canvas never stays half awake.
    struct DropQueue {
        ZCCanvas& canvas;
        ~DropQueue()
        {
            canvas.m_awakeQueue.clear();
            canvas.m_waiting.clear();
            canvas.m_waking = false;
        }
    } drop{*this};
    m_waking = true;

    pf::Ref protectMap{map};
    // Every graphic with a positive ID enters the map before the first is woken, so a graphic can
    // find one that wakes later. The loop runs over a copy because tagging may call back objects
    // that wait for an ID.
    for (const pf::Ref<ZCGraphic>& graphic : std::vector(m_awakeQueue.begin(), m_awakeQueue.end()))
        if (graphic->uniqueID() > 0)
            map.tagObject(*graphic, graphic->uniqueID());

    // The first graphic to fail since the last success. If it fails again with no success in
    // between, all the others have failed too and the loop could not end. With A and B queued and
    // each needing the other, B is taken first and marked, A fails, then B fails again and the
    // exception is raised. If only A needs B, B wakes first and A follows.
    const ZCGraphic* mark = nullptr;
    while (!m_awakeQueue.empty()) {
        pf::Ref<ZCGraphic> graphic = std::move(m_awakeQueue.back());
        m_awakeQueue.pop_back();
        m_waiting.erase(graphic.get());
        if (graphic->awakeWithIdentifier(map)) {
            mark = nullptr;
            continue;
        }
        if (!mark)
            mark = graphic.get();
        else if (mark == graphic.get())
            pf::raise(ZCSleepyGraphicsException, "Unable to awaken all graphics in canvas");
        m_waiting.insert(graphic.get());
        m_awakeQueue.push_front(std::move(graphic));
    }
}

// Awake means not waiting in the queue: a graphic that was never queued counts as awake, and so
// does the one whose waking is being tried right now.
bool ZCCanvas::graphicIsAwake(const ZCGraphic& graphic) const
{
    return !m_waiting.contains(&graphic);
}

// The values carry no keys, so initWithCoder() must read them in exactly this order. A missing
// font is written as an empty name with size 0.
void ZCCanvas::encodeWithCoder(pf::Coder& coder) const
{
    coder.encodeSize(m_pageSize);
    coder.encodeObject(m_graphics.get());
    coder.encodeBool(m_palette);
    coder.encodeString(m_defaultFont ? m_defaultFont->name() : std::string());
    coder.encodeFloat(m_defaultFont ? m_defaultFont->pointSize() : 0);
    coder.encodeInt(m_verticalPages);
    coder.encodeInt(m_horizontalPages);
}

void ZCCanvas::initWithCoder(pf::Coder& coder)
{
    m_pageSize = coder.decodeSize();
    m_graphics = coder.decodeObjectOf<ZCGraphicsList>();
    if (!m_graphics)
        m_graphics = pf::make<ZCGraphicsList>();
    m_palette = coder.decodeBool();
    std::string fontName = coder.decodeString();
    // The size has to be read even if there is no font name, or the page counts would be taken
    // from the wrong place.
    float fontSize = coder.decodeFloat();
    m_defaultFont = fontName.empty() ? nullptr : pf::Font::named(fontName, fontSize);
    m_verticalPages = pageCount(coder.decodeInt32(), "verticalPages");
    m_horizontalPages = pageCount(coder.decodeInt32(), "horizontalPages");
    for (const pf::Ref<ZCGraphic>& graphic : m_graphics->array())
        graphic->setCanvas(this);
}
