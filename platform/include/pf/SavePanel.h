#pragma once

#include <functional>
#include <pf/Window.h>
#include <string>
#include <vector>

namespace pf {

class View;

// The panel in which the user names a file to save. The panel starts in a directory with a file name
// filled in; the chosen file is that directory and name, with the required extension added to a name
// that lacks it.
//
// Headless runs have no user: the panel's script plays that part while the panel is up, typing a
// name (chooseFilename) and answering the button. Without a script the panel is cancelled. Each run
// records what the panel showed.
class SavePanel : public Panel {
public:
    static constexpr int OKButton = 1;
    static constexpr int CancelButton = 0;

    static SavePanel& shared();
    // Installs the shared panel (null makes a new one at the next use) and answers the one before.
    static Ref<SavePanel> setShared(Ref<SavePanel>);
    static Ref<SavePanel> make();

    PF_CLASS();

    const std::string& prompt() const { return m_prompt; }
    void setPrompt(std::string prompt) { m_prompt = std::move(prompt); }
    // The extension, without its dot, that chosen names get; empty for any.
    const std::string& requiredFileType() const { return m_requiredFileType; }
    void setRequiredFileType(std::string type) { m_requiredFileType = std::move(type); }
    const std::string& directory() const { return m_directory; }
    void setDirectory(std::string directory) { m_directory = std::move(directory); }
    View* accessoryView() const;
    void setAccessoryView(View*);

    // Runs the panel in its directory, or in the directory given with the file name filled in.
    // Answers the button.
    int runModal();
    int runModalForDirectory(std::string directory, std::string filename);
    // The file chosen in the last run that ended with OK; empty otherwise.
    std::string filename() const;

    // The user's part. The name may be a whole path, which then names the directory too.
    using Script = std::function<int(SavePanel&)>;
    void setScript(Script script) { m_script = std::move(script); }
    // Plays the user of every panel without a script of its own (null: nobody, so those panels are
    // cancelled); a host with a display installs one that shows a real panel. Answers the one before.
    static Script setUserScript(Script);
    void chooseFilename(std::string name);
    // The name the panel shows now.
    const std::string& enteredFilename() const { return m_entered; }

    // What a run showed and how it ended.
    struct Shown {
        std::string title;
        std::string prompt;
        std::string directory;
        std::string filename;
        std::string requiredFileType;
        std::vector<std::string> fileTypes;
        bool allowsMultipleSelection{false};
        bool canChooseDirectories{false};
        bool canChooseFiles{true};
        int answer{CancelButton};
    };
    const std::vector<Shown>& shown() const { return m_shown; }

    ~SavePanel() override;

protected:
    SavePanel();
    // Runs the panel for the file types (empty for any) and answers the button.
    int run(std::vector<std::string> fileTypes);
    virtual Shown describe() const;
    // Takes the user's choice when the run ends with OK; false refuses it (the run is cancelled).
    virtual bool acceptChoice();
    // The path a name entered in the panel stands for.
    std::string pathFor(const std::string& name) const;

    std::string m_entered;
    std::string m_directory;
    std::string m_filename;

private:
    template <class T, class... A> friend Ref<T> make(A&&...);

    std::string m_prompt;
    std::string m_requiredFileType;
    Ref<View> m_accessory;
    Script m_script;
    std::vector<Shown> m_shown;
};

} // namespace pf
