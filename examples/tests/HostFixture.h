// The host installed in the test application as the editor installs it: alerts answered from a
// queue, the inspector panel the test's own, and every document closed when the test ends.
#pragma once

#include "host/DiagramDocument.h"
#include "host/HostMenus.h"

#include <ZeltBase/ZGInstance.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <deque>
#include <pf/Alert.h>
#include <testsupport/AppKitFixture.h>

class HostTest : public AppKitTest {
protected:
    HostTest()
    {
        controller = installHost();
        freshInspectors();
        pf::clearShownAlerts();
        pf::setAlertScript([this](const pf::AlertShown&) {
            if (alertAnswers.empty())
                return pf::AlertErrorReturn;
            int answer = alertAnswers.front();
            alertAnswers.pop_front();
            return answer;
        });
    }
    ~HostTest() override
    {
        for (const pf::Ref<ZDDocument>& document : controller->documents())
            controller->forceDocumentClose(*document);
        pf::setAlertScript(nullptr);
        pf::clearShownAlerts();
        app().setMainMenu(nullptr);
        app().setDelegate(nullptr);
        freshInspectors();
    }

    // The inspectors' owner is shared by the whole program; a panel it loaded belongs to the
    // application of its time, which each test makes anew.
    static void freshInspectors()
    {
        setInstance(ZCIInspectorPanelOwner::classObject(), *pf::make<ZCIInspectorPanelOwner>());
    }

    DiagramDocument& newDiagram()
    {
        chooseMenuCommand("new:");
        return dynamic_cast<DiagramDocument&>(*controller->documents().back());
    }

    pf::Ref<HostController> controller;
    // What the next alerts answer, first to last; an alert beyond them answers an error.
    std::deque<int> alertAnswers;
};
