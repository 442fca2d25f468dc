// Resource ids of Norvale: the dialog, its controls, the pictures and the icon.
#pragma once

#define IDD_MAIN_DIALOG 102

#define IDR_MAINFRAME 128
#define IDB_LAMP_ON 129
#define IDB_LAMP_OFF 130
// 131 to 133 name no resource; the signs begin at 134.
#define IDB_SIGN_A 134
#define IDB_SIGN_B 135
#define IDB_SIGN_C 136
#define IDB_SIGN_D 137
#define IDB_SIGN_E 138
#define IDB_SIGN_F 139
#define IDB_SIGN_G 140
#define IDB_SIGN_H 141
#define IDB_SIGN_I 142
#define IDB_SIGN_J 143
#define IDB_SIGN_K 144
#define IDB_SIGN_L 145
#define IDB_SIGN_M 146
#define IDB_SIGN_N 147
#define IDB_SIGN_O 148
#define IDB_SIGN_P 149
#define IDB_SIGN_Q 150
#define IDB_SIGN_R 151
#define IDB_SIGN_S 152
#define IDB_SIGN_T 153
#define IDB_SIGN_U 154
#define IDB_SIGN_V 155
#define IDB_SIGN_W 156
#define IDB_SIGN_X 157
#define IDB_SIGN_Y 158
#define IDB_SIGN_Z 159
#define IDB_SIGN_1 160
#define IDB_SIGN_2 161
#define IDB_SIGN_3 162
#define IDB_SIGN_4 163
#define IDB_SIGN_5 164
#define IDB_SIGN_6 165
#define IDB_SIGN_7 166
#define IDB_SIGN_8 167
#define IDB_SIGN_9 168
// The digit 0 comes after 9, not before 1.
#define IDB_SIGN_0 169

#define IDC_EDIT_TEXT 1000
#define IDC_LIST_WORDS 1001
#define IDC_BTN_PHONETIC 1002
#define IDC_BTN_ABOUT 1003
#define IDC_BTN_MORSE 1004
#define IDC_STATIC_SYMBOL 1005
#define IDC_STATIC_IMAGE 1006
#define IDC_BTN_SIGN 1007
