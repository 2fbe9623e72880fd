#pragma once

// Defines the library's classes in the platform's class registry, so that archives, interface files
// and plug-ins find them by name. Hosts call it once at start-up; calling it again does nothing.
void registerZeltBaseClasses();
