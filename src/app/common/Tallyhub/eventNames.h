#pragma once
// The names of the analytics events. Each value is the member's name, except `sound` ("Sound")
// and `info_button` ("Info_button"). Arguments (level, value) as the senders report them:
//   Background_music     parents' music switch: level 1 on, 0 off
//   sound                parents' sound switch: level 1 sound on, 0 muted
//   Home_button_OnOff    parents' home-button switch: level 1 shown, 0 hidden
//   Cross_sell_Main, Cross_sell_Website, info_button, Privacy_statement_link, Internet_error,
//   Home_button, Download_new_content, EULA_decline, PrivacyAndLegal_tab: no arguments
//   Baby_gate_exit       parental gate ended: level 1 right answer, 0 otherwise
//   Language             level = language number: 1 "us", 2 "bpo", 3 "fr", 4 "laam"
//   start_Level, end_Level     level = gameLevel (end_Level not after an idle time-out)
//   QRB_MAZE_Incorrect   level = maze number, value = wrong stops in that maze
//   QRB_LEAF_Incorrect   level = feeding round (1..3), value = wrong leaves in it
//   Clickables, Varnel, Name_Plate, Start_Story, Finish_Story, Mirror_button, Varnel_Info,
//   website, USLanguage: never reported
#include <string>

namespace quorbit {

struct eventNames {
    static inline const std::string Background_music = "Background_music";
    static inline const std::string sound = "Sound";
    static inline const std::string Home_button_OnOff = "Home_button_OnOff";
    static inline const std::string Clickables = "Clickables";
    static inline const std::string Cross_sell_Main = "Cross_sell_Main";
    static inline const std::string Cross_sell_Website = "Cross_sell_Website";
    static inline const std::string info_button = "Info_button";
    static inline const std::string Privacy_statement_link = "Privacy_statement_link";
    static inline const std::string Varnel = "Varnel";
    static inline const std::string Name_Plate = "Name_Plate";
    static inline const std::string Start_Story = "Start_Story";
    static inline const std::string Finish_Story = "Finish_Story";
    static inline const std::string Internet_error = "Internet_error";
    static inline const std::string Home_button = "Home_button";
    static inline const std::string Mirror_button = "Mirror_button";
    static inline const std::string Download_new_content = "Download_new_content";
    static inline const std::string Varnel_Info = "Varnel_Info";
    static inline const std::string Baby_gate_exit = "Baby_gate_exit";
    static inline const std::string EULA_decline = "EULA_decline";
    static inline const std::string PrivacyAndLegal_tab = "PrivacyAndLegal_tab";
    static inline const std::string website = "website";
    static inline const std::string Language = "Language";
    static inline const std::string start_Level = "start_Level";
    static inline const std::string end_Level = "end_Level";
    static inline const std::string QRB_MAZE_Incorrect = "QRB_MAZE_Incorrect";
    static inline const std::string QRB_LEAF_Incorrect = "QRB_LEAF_Incorrect";
    static inline const std::string USLanguage = "USLanguage";
};

} // namespace quorbit
