#pragma once

#include <pf/SavePanel.h>

namespace pf {

// The panel in which the user chooses files to open: one or several, files, directories or both,
// of some types or of any. The chosen files are whole paths, in the order the user chose them.
//
// Headless runs have no user: the panel's script chooses (chooseFilenames) and answers the button.
// Without a script the panel is cancelled.
class OpenPanel : public SavePanel {
public:
    static OpenPanel& shared();
    static Ref<OpenPanel> setShared(Ref<OpenPanel>);
    static Ref<OpenPanel> make();

    PF_CLASS();

    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool flag) { m_allowsMultipleSelection = flag; }
    bool canChooseDirectories() const { return m_canChooseDirectories; }
    void setCanChooseDirectories(bool flag) { m_canChooseDirectories = flag; }
    bool canChooseFiles() const { return m_canChooseFiles; }
    void setCanChooseFiles(bool flag) { m_canChooseFiles = flag; }

    // Runs the panel showing the files of the types (extensions without the dot; empty for any), in
    // the panel's directory or the one given with the file name selected. Answers the button.
    int runModalForTypes(std::vector<std::string> fileTypes);
    int runModalForDirectory(std::string directory, std::string filename, std::vector<std::string> fileTypes);
    int runModal() { return runModalForTypes({}); }
    int runModalForDirectory(std::string directory, std::string filename)
    {
        return runModalForDirectory(std::move(directory), std::move(filename), {});
    }
    // The files chosen in the last run that ended with OK.
    const std::vector<std::string>& filenames() const { return m_filenames; }

    using Script = std::function<int(OpenPanel&)>;
    void setScript(Script);
    // Names relative to the panel's directory, or whole paths.
    void chooseFilenames(std::vector<std::string> names);

    ~OpenPanel() override;

protected:
    OpenPanel();
    Shown describe() const override;
    bool acceptChoice() override;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    std::vector<std::string> m_chosen;
    std::vector<std::string> m_filenames;
    bool m_allowsMultipleSelection{false};
    bool m_canChooseDirectories{false};
    bool m_canChooseFiles{true};
};

} // namespace pf
