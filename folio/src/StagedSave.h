#pragma once

// A save's steps on the disk: the staging folder beside the target and its mark, the copy written
// there whole and given the access of what it replaces, the exchange that puts it in the target's
// place, and the mend of what a save killed part way left. The wrapper archivist decides what is
// written and when; these steps make any failure or kill leave the old copy or the new one whole.

#include <functional>
#include <string>
#include <string_view>

namespace folio {

inline constexpr std::string_view CannotWrite = "Cannot Save - Cannot write to file at path:%@";

enum class Replaced { No, Durably, NotDurably };

// Whether the path is a save's staging folder, marked or not yet.
bool isOwnHolder(const std::string& path);

// Whether the path lies in a folder named as a save's staging folder.
bool isStagingPath(const std::string& path);

// Removes a staging folder, or the old copy a save swapped out into one, with everything in it. A
// copy may hold folders its owner made read-only (a "Residents" a person locked): they are the save's
// own leftovers, so they are opened up first, where a plain removal would leave the whole folder
// beside the document. Walked by handles: a link met, or put in a folder's place by another user
// while the walk runs, is removed and never followed.
bool removeStaged(const std::string& path);

// Mends what killed saves left in the directory, for every path they were saving.
void restoreInterruptedSavesIn(const std::string& directory);

// Whether the folder that holds the path takes new entries: every save stages its copy there, and
// the backup too, so a folder closed to the user refuses the save of the path itself.
bool folderTakesEntries(const std::string& path);

// A save, an autosave or a backup opens a diagram to no one it was closed to, and keeps one shared
// with a group shared: what it wrote at `written` takes the access lists, extended attributes, modes
// and groups of `old`, the copy it replaces. What is new takes what the system gives in its folder
// (the folder's default list) and the mode and group of the document's `folder`. The copy must not
// take the document's place when an entry did not take its mode (false) or could not keep a list or
// an attribute (ZDSaveException, naming the entry and why).
bool keepModesAndGroups(const std::string& written, const std::string& old, const std::string& folder);

// Makes at `to` what the folder (or file) at `from` holds, its files the very files on the disk,
// linked, so that a lock on one of them stays with it; copied only where the system links none. Each
// folder made, and each file copied, takes the access lists, extended attributes, permission bits
// and group of the one it stands for; a link is copied as a link. The tree is walked by handles: a
// folder another user swaps for a link meanwhile is never entered. What an autosave never writes (a
// named pipe, a socket, a device) is left out, and the log says so. Raises ZDFileCreationException
// naming the source, the destination and the system's reason for what can be neither linked nor
// copied, ZDSaveException for a list or attribute not kept.
void linkTree(const std::string& from, const std::string& to);
// The same into a staged copy of `document`: a failure names the destination as its place in the new
// copy of the document.
void linkTree(const std::string& from, const std::string& to, const std::string& document);

// Writes a whole new copy of a tree beside the target and swaps it into the target's place, so a
// failure or a kill at any point leaves the old copy or the new one, each complete. A copy whose
// tree does not read back would not open again: it fails. `beforeSwap` runs just before the swap,
// the copy on the disk, and may refuse it.
Replaced replaceWhole(const std::string& target, const std::function<void(const std::string& staged)>& write,
    const std::function<void(const std::string& staged)>& beforeSwap = {});

// Puts a whole copy of what is at `path` at `copy` (a backup) as a save puts its copy, given the
// access of what it copies: it opens to no one the original is closed to. Replaced::No when the
// copy could not be made whole or put in place.
Replaced replaceWithCopy(const std::string& path, const std::string& copy);

} // namespace folio
