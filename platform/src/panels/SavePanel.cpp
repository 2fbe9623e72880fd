/*
 * Runs save and open panels by asking a script for the answer. run() records a description of the
 * panel, calls the panel's own script or else the one set for all panels, and on OK has
 * acceptChoice() turn the entered names into full paths. OpenPanel shares this path and adds file
 * types, several names and its own result list. The shared panel of each class is made on first
 * use and can be replaced.
 */
#include <pf/Class.h>
#include <pf/OpenPanel.h>
#include <pf/Path.h>
#include <pf/View.h>

namespace pf {

namespace {

// Each T gets a pointer of its own, so the save panel and the open panel are held apart.
template <class T> Ref<T>*& sharedPanel()
{
    // Kept for the life of the process, past the application's end.
    static Ref<T>* panel = nullptr;
    return panel;
}

// The second test covers a holder emptied by setShared() with a null panel: the next use makes a
// new one.
template <class T> T& shared()
{
    auto*& panel = sharedPanel<T>();
    if (!panel)
        panel = new Ref<T>(T::make());
    else if (!*panel)
        *panel = T::make();
    return **panel;
}

// Returns the panel held before, or null if there was none, so the caller can put it back later.
template <class T> Ref<T> setShared(Ref<T> replacement)
{
    auto*& panel = sharedPanel<T>();
    if (!panel)
        panel = new Ref<T>();
    return std::exchange(*panel, std::move(replacement));
}

SavePanel::Script& userScript()
{
    static SavePanel::Script script;
    return script;
}

} // namespace

// SavePanel

SavePanel::Script SavePanel::setUserScript(Script script)
{
    // Hands back the previous script, which lets a caller restore it.
    return std::exchange(userScript(), std::move(script));
}

SavePanel& SavePanel::shared()
{
    // The pf:: is needed: inside the class, plain shared would find the member function.
    return pf::shared<SavePanel>();
}

Ref<SavePanel> SavePanel::setShared(Ref<SavePanel> panel)
{
    return pf::setShared(std::move(panel));
}

Ref<SavePanel> SavePanel::make()
{
    Ref<SavePanel> panel = pf::make<SavePanel>();
    panel->initialize(makeRect(0, 0, 340, 280),
        windowstyle::Titled | windowstyle::Closable | windowstyle::Resizable, BackingStoreType::Buffered,
        true);
    panel->setTitle("Save");
    return panel;
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(SavePanel, Panel);

SavePanel::SavePanel() = default;
SavePanel::~SavePanel() = default;

View* SavePanel::accessoryView() const
{
    return m_accessory.get();
}

void SavePanel::setAccessoryView(View* view)
{
    if (m_accessory && m_accessory.get() != view)
        m_accessory->removeFromSuperview();
    m_accessory = view;
    if (view && contentView())
        contentView()->addSubview(*view);
}

int SavePanel::runModal()
{
    // Starts in the directory used last and with no name entered. The directory is passed as a
    // copy, so moving it back into m_directory does no harm.
    return runModalForDirectory(m_directory, {});
}

int SavePanel::runModalForDirectory(std::string directory, std::string filename)
{
    m_directory = std::move(directory);
    m_entered = std::move(filename);
    return run({});
}

std::string SavePanel::filename() const
{
    return m_filename;
}

// Meant to be called from the script: run() reads the name after the script returns, while
// runModalForDirectory() overwrites one set earlier.
void SavePanel::chooseFilename(std::string name)
{
    m_entered = std::move(name);
}

// With directory "/d", "a" becomes "/d/a" while "/x/b" stays as it is. With no directory set, a
// relative name stays relative.
std::string SavePanel::pathFor(const std::string& name) const
{
    if (isAbsolutePath(name) || m_directory.empty())
        return name;
    return appendingPathComponent(m_directory, name);
}

SavePanel::Shown SavePanel::describe() const
{
    Shown shown;
    shown.title = title();
    shown.prompt = m_prompt;
    shown.directory = m_directory;
    shown.filename = m_entered;
    shown.requiredFileType = m_requiredFileType;
    return shown;
}

// False when no name was entered, which run() treats as a cancel. With required type "txt",
// "a.txt" is kept and "a" gets the extension; the comparison is case-sensitive. The directory of
// the accepted file becomes the start of the next runModal().
bool SavePanel::acceptChoice()
{
    if (m_entered.empty())
        return false;
    std::string path = pathFor(m_entered);
    if (!m_requiredFileType.empty() && pathExtension(path) != m_requiredFileType)
        path = appendingPathExtension(path, m_requiredFileType);
    m_filename = path;
    m_directory = deletingLastPathComponent(path);
    return true;
}

int SavePanel::run(std::vector<std::string> fileTypes)
{
    Ref<SavePanel> keep{*this};
    m_filename.clear();
    Shown shown = describe();
    shown.fileTypes = std::move(fileTypes);
    // The index is kept, not a reference, because the script may run the panel again and make
    // m_shown grow.
    std::size_t index = m_shown.size();
    m_shown.push_back(shown);
    // A copy, so the script may replace itself while it runs. With no script at all the answer is
    // Cancel.
    Script script = m_script ? m_script : userScript();
    int answer = script ? script(*this) : CancelButton;
    if (answer != OKButton || !acceptChoice()) {
        answer = CancelButton;
        m_filename.clear();
    }
    // Checked again, since the script may have shortened the list.
    if (index < m_shown.size())
        m_shown[index].answer = answer;
    return answer;
}

// OpenPanel

OpenPanel& OpenPanel::shared()
{
    return pf::shared<OpenPanel>();
}

Ref<OpenPanel> OpenPanel::setShared(Ref<OpenPanel> panel)
{
    return pf::setShared(std::move(panel));
}

Ref<OpenPanel> OpenPanel::make()
{
    Ref<OpenPanel> panel = pf::make<OpenPanel>();
    panel->initialize(makeRect(0, 0, 340, 280),
        windowstyle::Titled | windowstyle::Closable | windowstyle::Resizable, BackingStoreType::Buffered,
        true);
    panel->setTitle("Open");
    return panel;
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(OpenPanel, SavePanel);

OpenPanel::OpenPanel() = default;
OpenPanel::~OpenPanel() = default;

int OpenPanel::runModalForTypes(std::vector<std::string> fileTypes)
{
    return runModalForDirectory(m_directory, {}, std::move(fileTypes));
}

int OpenPanel::runModalForDirectory(
    std::string directory, std::string filename, std::vector<std::string> fileTypes)
{
    m_directory = std::move(directory);
    m_entered = std::move(filename);
    // Names left from an earlier run must go, since acceptChoice() prefers m_chosen to the entered
    // name.
    m_chosen.clear();
    m_filenames.clear();
    int answer = run(std::move(fileTypes));
    if (answer != OKButton)
        m_filenames.clear();
    return answer;
}

void OpenPanel::setScript(Script script)
{
    // An empty script is passed on as empty. Wrapped in the lambda it would look set, and run()
    // would call it and not fall back to the user script.
    if (!script) {
        SavePanel::setScript({});
        return;
    }
    SavePanel::setScript(
        [script = std::move(script)](SavePanel& panel) { return script(static_cast<OpenPanel&>(panel)); });
}

void OpenPanel::chooseFilenames(std::vector<std::string> names)
{
    m_chosen = std::move(names);
}

SavePanel::Shown OpenPanel::describe() const
{
    Shown shown = SavePanel::describe();
    shown.allowsMultipleSelection = m_allowsMultipleSelection;
    shown.canChooseDirectories = m_canChooseDirectories;
    shown.canChooseFiles = m_canChooseFiles;
    return shown;
}

// The entered name counts only if no names were chosen. Each one goes through pathFor(), and the
// first also becomes filename(). Unlike in a save panel, m_directory does not move.
bool OpenPanel::acceptChoice()
{
    std::vector<std::string> names = m_chosen;
    if (names.empty() && !m_entered.empty())
        names.push_back(m_entered);
    if (names.empty())
        return false;
    m_filenames.clear();
    for (auto& name : names)
        m_filenames.push_back(pathFor(name));
    m_filename = m_filenames.front();
    return true;
}

} // namespace pf
