#pragma once
// The play scene's modal panels: the parental gate, the privacy policy and the no-network notice.
// Each starts hidden; the policy panels are opened by the app model and closed by their own
// close control.
class UIText;
class Object;

namespace Model {
class ParentalControl;
}

/// The gate panel: three question texts, the keypad 0-9 with its key sound and a close control.
Model::ParentalControl* buildParentalGate();

struct PolicyPanels {
    Object* privatePolicyModal;
    UIText* privatePolicy;
    Object* noNetworkModal;
};
/// The privacy policy (scrollable text) and the no-network panel.
PolicyPanels buildPolicyPanels();
