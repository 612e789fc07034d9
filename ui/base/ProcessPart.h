#pragma once
// A part of the framework's process-wide state (the resource context, the
// paint managers' shared tables, the window base's shared resources). The
// program makes all of them at once, as one object (SkinUI::UiProcess), and
// the framework's static calls reach the part of the object made last that
// still lives. Making one while another lives stacks it: a test fixture
// starts from fresh state and the one before comes back when it ends.
//
// Where nothing made one (a test of a single layer, a tool), the first use
// makes one that lasts the process, so the static calls never find
// nothing. Used on the UI thread only.

namespace SkinUI {

template <class Part>
class ProcessPart {
public:
    // The part of the object made last, else the one made on first use.
    static Part& Current()
    {
        if (s_current == nullptr) new Part;  // installs itself; kept to the end of the process
        return *s_current;
    }

    ProcessPart(const ProcessPart&) = delete;
    ProcessPart& operator=(const ProcessPart&) = delete;

protected:
    ProcessPart() : m_previous(s_current) { s_current = static_cast<Part*>(this); }
    ~ProcessPart()
    {
        // Parts end in the reverse order of their making; one that ends out
        // of turn leaves the current one as it is.
        if (s_current == static_cast<Part*>(this)) s_current = m_previous;
    }

private:
    static inline Part* s_current = nullptr;
    Part* m_previous;
};

}  // namespace SkinUI
