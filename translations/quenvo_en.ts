<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>HelpCommands</name>
    <message>
        <source>找不到使用说明：%1</source>
        <translation>The user guide is not installed: %1</translation>
    </message>
    <message>
        <source>Quenvo %1
搜索并设置网络电梯楼层显示器。

许可证：GPL-3.0-or-later（GNU 通用公共许可证第 3 版或更新版本）。本软件是自由软件，可以自由修改和再发布；在法律允许的范围内不提供任何担保。

设置保存在：%2
修改记录保存在：%3</source>
        <translation>Quenvo %1
Finds and sets up networked elevator floor displays.

License: GPL-3.0-or-later (GNU General Public License, version 3 or later). This is free software: you are free to change and redistribute it. There is no warranty, to the extent permitted by law.

Settings are kept in: %2
The change log is kept in: %3</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
</context>
</TS>
