#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/Pasteboard.h>
#include <pf/RunLoop.h>
#include <pf/Text.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <string>
#include <testsupport/Hand.h>

// A fresh application with a manual clock, an empty general pasteboard, and a text in Helvetica 12.
class TextTest : public testing::Test {
protected:
    TextTest()
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
        pf::Pasteboard::general().declareTypes({}, nullptr);
        text = pf::Text::make({{0, 0}, {200, 100}});
        text->setFont(helvetica(12));
    }
    ~TextTest() override
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
    }

    static pf::Font& helvetica(float size) { return *pf::Font::named("Helvetica", size); }
    static float width(std::string_view utf8, float size = 12) { return helvetica(size).widthOfString(utf8); }

    // Puts the text, as it is, into a key window, so it takes events.
    pf::Window& inWindow()
    {
        window = pf::Window::make({{0, 0}, {200, 100}});
        pf::Ref<pf::View> content = pf::make<pf::View>();
        window->setContentView(content.get());
        content->addSubview(*text);
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(text.get());
        return *window;
    }

    // A key for the text's keyDown, from no window.
    static pf::Ref<pf::Event> key(std::string characters, unsigned flags = 0)
    {
        return Hand::keyEvent(std::move(characters), 0, 0, flags);
    }
    void type(std::string characters, unsigned flags = 0)
    {
        text->keyDown(*key(std::move(characters), flags));
    }

    // One letter a character, from its attributes.
    std::string marks(const std::function<char(const pf::TextAttributes&)>& mark) const
    {
        std::string out;
        for (const auto& run : text->contents().attributes().runs())
            out.append(run.length, mark(run.value));
        return out;
    }

    pf::ManualClock clock;
    pf::Ref<pf::Text> text;
    pf::Ref<pf::Window> window;
};
