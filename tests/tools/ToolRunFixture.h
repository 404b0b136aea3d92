#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// A scratch directory with a minimal game.xml for runs of the tool.
class ToolRun : public testing::Test {
protected:
    void SetUp() override
    {
        scratch.write("game.xml", "<game><blocksize>32</blocksize><tilesize>32</tilesize></game>");
    }

    ProcessResult run(const std::vector<std::string>& arguments)
    {
        return runProcess(RUNEWALD_TOOL_PATH, arguments, scratch.path());
    }

    std::vector<std::string> lines(const std::string& file)
    {
        std::istringstream in(scratch.read(file));
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

    // A game.xml with the player template "hero" that lists levels in order.
    void writeGame(const std::vector<std::string>& levels)
    {
        std::string game = "<game><blocksize>32</blocksize><tilesize>32</tilesize>";
        for (const std::string& level : levels) {
            game += "<level>" + level + "</level>";
        }
        game += "<template class=\"Player\"><name>hero</name>"
                "<boundary x1=\"10\" y1=\"20\"/><property>solid</property></template></game>";
        scratch.write("game.xml", game);
    }

    // A level that loads: a 2 by 2 layout, music, and the hero at 40.5, 6
    // (world units).
    void writeGoodLevel(const std::string& name)
    {
        scratch.write("data/levels/" + name,
                      "<level><layout>ab\ncd</layout><music>m.ogg</music>"
                      "<levelobject type=\"hero\" x=\"40.5\" y=\"6\"/></level>");
    }

    ScratchDir scratch;
};
