// The real-name verification dialog (being written).
#pragma once

namespace plat {
class GameObject;
}

namespace account {

// Builds the dialog `DialogRealName` with its objects under the login scene's `ComplianceNode`.
void BuildDialogRealName(plat::GameObject* complianceNode);

}  // namespace account
