#pragma once

#include <ZeltBase/ZGController.h>
#include <ZeltShell/Registration.h>
#include <pf/Alert.h>
#include <pf/Bundle.h>
#include <pf/ProcessInfo.h>
#include <pf/Workspace.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <testsupport/ScratchDirectory.h>

// An application named "Sketch" whose delegate is the application delegate base, with defaults of
// its own, a main bundle in a scratch folder and a workspace that only records.
class ShellTest : public AppKitTest {
protected:
    ShellTest()
    {
        registerZeltShellClasses();
        pf::ProcessInfo::current().setProcessName("Sketch");
        pf::Bundle::setMain(*bundle);
        previousWorkspace = pf::Workspace::setShared(pf::Workspace::make(false));
        controller->setReleaseInfo("2.1");
        app().setDelegate(controller.get());
        pf::clearShownAlerts();
    }
    ~ShellTest() override
    {
        pf::Workspace::setShared(previousWorkspace);
        pf::Bundle::setMain(*previousBundle);
        pf::ProcessInfo::current().setProcessName(previousName);
        pf::clearShownAlerts();
    }

    ScratchDefaults defaults;
    ScratchDirectory folder;
    std::string previousName = pf::ProcessInfo::current().processName();
    pf::Ref<pf::Bundle> previousBundle{pf::Bundle::main()};
    pf::Ref<pf::Bundle> bundle = pf::Bundle::withPath(folder.path());
    pf::Ref<pf::Workspace> previousWorkspace;
    pf::Ref<ZGController> controller = ZGController::make();
};
