#pragma once

// Defines the library's classes in the platform's class registry. Calling it again does nothing.
void registerProseEditClasses();
