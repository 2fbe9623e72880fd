#pragma once

// Defines the attachment classes in the platform's class registry (with those of the libraries below)
// and registers the "attachmentGraphic" type. Hosts call it once; calling it again does nothing.
void registerZeltDrawExtrasClasses();
