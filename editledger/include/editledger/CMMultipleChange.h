#pragma once

#include <editledger/CMChange.h>
#include <vector>

// A group of changes undone and redone as one step: every change started while it is open becomes
// one of its parts. Undo undoes the parts in reverse order, redo redoes them in order. An empty
// multiple change records nothing.
class CMMultipleChange : public CMChange {
public:
    // Without titles the step is named after its parts.
    CMMultipleChange() = default;
    CMMultipleChange(std::string undoName, std::string redoName);

    PF_CLASS();

    // The parts in the order they were started. Subclasses test it for being set (non-empty).
    const std::vector<pf::Ref<CMChange>>& parts() const { return m_parts; }
    bool hasParts() const { return !m_parts.empty(); }

    void undoChange() override;
    void redoChange() override;
    // The fixed titles, else those of the first real part that names itself ("Undo" alone does not).
    std::string undoChangeName() const override;
    std::string redoChangeName() const override;
    // Finishes every part.
    void finishChange() override;
    // True when some part is real.
    bool isRealChange() const override;

private:
    friend class CMChange;
    const CMChange* namingPart() const;
    void removePart(const CMChange&);

    std::vector<pf::Ref<CMChange>> m_parts;
};
