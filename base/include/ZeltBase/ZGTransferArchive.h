#pragma once

// While a ZGTransferArchive lives, the archives being made are for a pasteboard: they may be read
// after what they name is gone (a file that a save removed, a document that was closed or deleted),
// so objects that refer to a file may carry its contents in them as well. Archives of documents are
// made outside such a scope and never carry contents. Scopes nest; the process is single-threaded.
class ZGTransferArchive {
public:
    ZGTransferArchive();
    ~ZGTransferArchive();
    ZGTransferArchive(const ZGTransferArchive&) = delete;
    ZGTransferArchive& operator=(const ZGTransferArchive&) = delete;

    static bool active();
};
