// The network device settings dialog's built-in skin. Ports range from 1 to 65,535 (0 is no port
// to listen on or send to). The model's elements stand directly in the skin: a MODEL element would
// build the model twice (at its end and at the skin's), and the second build cannot give the
// scripts their objects again.
#include "product/mixer/net/CNetworkAudioDevicePrefsDialog.h"

namespace Vesk::Audio::IO {

// Defines the dialog's model and layout in one raw string. A value_changed event of a listed field
// runs "dirtify", whose condition stops it once dirty is 1; a new field must join that event list
// or its edits are not saved. "Cancel" resets dirty before closing, while "Apply" leaves it, so
// the dialog tells them apart by that value alone. Ids must match those the dialog looks up, and
// the order of enum_values fixes the numbers stored: "Best" is 2. PARAM_LINK shows rows on demand:
// rcv_scope at 1 ("Network") reveals the UPnP row.
const char* const CNetworkAudioDevicePrefsDialog::kSkinText =
    R"VSML(<SKIN name="Wayline Slave Settings" transparent="true" h_margin="20" v_margin="10" spacing="10" width="320">
    <PARAM id="dirty" type="boolean" default="0"/>
    <ACTION id="dirtify" type="Script" script="dirty=1.0" requires="dirty"/>
    <ACTION_TRIGGER event_ids="nickname.value_changed;buffer_size.value_changed;rcv_scope.value_changed;rcv_port.value_changed;rcv_resampling_quality.value_changed;rcv_upnp_enabled.value_changed;drift_comp_enabled.value_changed;send_scope.value_changed;send_port.value_changed;send_hostname.value_changed;send_enabled.value_changed;send_compression.value_changed" condition_formula="dirty==0.0" action_id="dirtify"/>
    <PARAM id="has_buffer_size" type="boolean"/>
    <PARAM id="has_drift_comp" type="boolean"/>
    <ACTION id="Cancel" name="Cancel" type="Script" script="dirty=0.0;CloseWindow();" requires="dirty;CloseWindow"/>
    <ACTION id="Apply" name="Ok" type="Script" script="CloseWindow();" requires="dirty;CloseWindow"/>
    <STRING id="nickname" default="Audio/MIDI server"/>
    <PARAM id="buffer_size" type="integer" min="0" max="4096" default="128" value_format=".0"/>
    <PARAM id="rcv_scope" type="enumeration" enum_values="Local Host;Network"/>
    <PARAM id="rcv_port" type="integer" default="8080" min="1" max="65535" value_format=".0"/>
    <PARAM id="rcv_resampling_quality" type="enumeration" enum_values="Fast;Medium;Best"/>
    <PARAM id="rcv_upnp_enabled" type="enumeration" enum_values="Disabled;Enabled"/>
    <PARAM id="drift_comp_enabled" type="enumeration" enum_values="Disabled;Enabled"/>
    <PARAM id="send_enabled" type="enumeration" enum_values="Disabled;Enabled"/>
    <PARAM id="send_scope" type="enumeration" enum_values="Local Host;Network"/>
    <PARAM id="send_port" type="integer" default="8081" min="1" max="65535" value_format=".0"/>
    <STRING id="send_hostname" default="localhost"/>
    <PARAM id="send_compression" type="enumeration" enum_values="None;Lossless;Lossy UHD;Lossy HD;Lossy;Lossiest"/>
  <DEFINE>
    <CUS_TEXT base_type="TEXT" width="35%" text_h_align="left"/>
  </DEFINE>
  <ROW width="100%">
    <CUS_TEXT value="Display Name:"/>
    <TEXT_EDIT_BOX string_id="nickname" flex="1"/>
  </ROW>
  <ROW id="buffer_size_cell" width="100%" display="false">
    <CUS_TEXT value="Buffer Size:"/>
    <PARAM_TEXT_EDIT_BOX param_id="buffer_size" flex="1" content="{text_value}"/>
  </ROW>
  <PARAM_LINK from="has_buffer_size" to="buffer_size_cell.display" formula="x==1"/>
  <COLUMN width="100%" spacing="5">
    <TEXT value="RECEIVE FROM" font_weight="bold" text_h_align="left" width="100%"/>
    <ROW width="100%">
      <CUS_TEXT value="Scope:"/>
      <SYSTEM_PARAM_DROPDOWN_LIST param_id="rcv_scope" flex="1"/>
    </ROW>
    <ROW width="100%">
      <CUS_TEXT value="Port:"/>
      <PARAM_TEXT_EDIT_BOX param_id="rcv_port" flex="1"/>
    </ROW>
    <ROW width="100%">
      <CUS_TEXT value="Resampling:"/>
      <SYSTEM_PARAM_DROPDOWN_LIST param_id="rcv_resampling_quality" flex="1"/>
    </ROW>
    <ROW id="rcv_upnp_cell" width="100%" display="false">
      <CUS_TEXT value="UPnP Redirect:"/>
      <SYSTEM_PARAM_DROPDOWN_LIST param_id="rcv_upnp_enabled" flex="1"/>
    </ROW>
    <PARAM_LINK from="rcv_scope" to="rcv_upnp_cell.display" formula="x==1"/>
    <ROW id="drift_comp_cell" width="100%" display="false">
      <CUS_TEXT value="Drift Comp:"/>
      <SYSTEM_PARAM_DROPDOWN_LIST param_id="drift_comp_enabled" flex="1"/>
    </ROW>
    <PARAM_LINK from="has_drift_comp" to="drift_comp_cell.display" formula="x==1"/>
  </COLUMN>
  <COLUMN width="100%" spacing="5">
    <ROW h_align="left" spacing="5">
      <SYSTEM_PARAM_CHECKBOX param_id="send_enabled"/>
      <LAYER_STACK>
        <TEXT value="SEND TO" font_weight="bold" text_h_align="left"/>
        <INVISIBLE_PARAM_BUTTON param_id="send_enabled" width="100%" height="100%"/>
      </LAYER_STACK>
    </ROW>
    <PARAM_LINK from="send_enabled" to="send_to_cell.display" formula="x!=0"/>
    <COLUMN id="send_to_cell" width="100%" spacing="5">
      <ROW width="100%">
        <CUS_TEXT value="Scope:"/>
        <SYSTEM_PARAM_DROPDOWN_LIST param_id="send_scope" flex="1"/>
      </ROW>
      <ROW id="send_hostname_cell" width="100%" display="false">
        <CUS_TEXT value="Hostname/IP:"/>
        <TEXT_EDIT_BOX string_id="send_hostname" flex="1"/>
      </ROW>
      <ROW width="100%">
        <CUS_TEXT value="Port:"/>
        <PARAM_TEXT_EDIT_BOX param_id="send_port" flex="1"/>
      </ROW>
      <PARAM_LINK from="send_scope" to="send_hostname_cell.display" formula="x==1"/>
      <ROW width="100%">
        <CUS_TEXT value="Compression:"/>
        <SYSTEM_PARAM_DROPDOWN_LIST param_id="send_compression" flex="1"/>
      </ROW>
    </COLUMN>
  </COLUMN>
  <ROW spacing="5">
    <SYSTEM_ACTION_BUTTON action_id="Cancel"/>
    <SYSTEM_ACTION_BUTTON action_id="Apply" default_button="true"/>
  </ROW>
</SKIN>)VSML";

} // namespace Vesk::Audio::IO
