#pragma once

// Defines the library's classes in the platform's class registry (and the control classes they
// build on), so that interface files and archives find them by name. Calling it again does nothing.
void registerZeltPanelsClasses();
