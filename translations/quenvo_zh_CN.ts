<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>ListingNotes</name>
    <message>
        <source>, </source>
        <comment>between numbers</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 … (%2 displays)</source>
        <translation>%1等%2台设备</translation>
    </message>
    <message>
        <source>listed again, as number %1</source>
        <translation>重复，同序号 %1</translation>
    </message>
    <message>
        <source>IP conflict with number %1</source>
        <translation>IP冲突，与序号 %1</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between notes</comment>
        <translation>；</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>Language of every message: zh or en (default: the locale's, Chinese for zh_*, else English).</source>
        <translation>所有信息的语言：zh 或 en（默认随区域设置：zh_* 为中文，其余为英文）。</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>显示本帮助。</translation>
    </message>
    <message>
        <source>quenvo %1
License GPL-3.0-or-later: GNU General Public License, version 3 or later.
This is free software: you are free to change and redistribute it. There is NO WARRANTY, to the extent permitted by law.</source>
        <translation>quenvo %1
许可证 GPL-3.0-or-later：GNU 通用公共许可证第 3 版或更新版本。
本软件是自由软件：您可以自由修改和再发布。在法律允许的范围内，不提供任何担保。</translation>
    </message>
</context>
</TS>